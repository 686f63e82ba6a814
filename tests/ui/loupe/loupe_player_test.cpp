/*
 * Drives a LoupePlayer with no playback thread behind it and checks the traffic both ways. The Rig
 * keeps the command receiver and the event poster that a thread would get. Calls on the window
 * state become commands, which a test reads back with sent(); events given to post() pass through
 * the Qt event loop and change the state. The ids from begin_clip tie events to their clip, so a
 * test opens a clip before posting. The last test covers the image made over a frame's buffer.
 */
#include "ui/loupe/loupe_player.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <vector>

#include "support/gui_application.h"

namespace reelwarden::ui::loupe {
namespace {

namespace ev = media::event;
namespace le = loupe_window::loupe_event;

// A player whose "thread" is the test: it keeps the command channel and the poster.
struct Rig {
    Rig() {
        testing::gui_application();
        player = std::make_unique<LoupePlayer>(
            state, nullptr,
            [this](base::Receiver<media::PlaybackCommand> commands, media::EventPoster poster) {
                // Runs when the player sends its first command, so commands holds no receiver
                // until then. The empty jthread returned leaves nothing to join.
                ++threads_started;
                this->commands.emplace(std::move(commands));
                this->poster = std::move(poster);
                return std::jthread();
            },
            [this](const QString& text) { status = text; }, [this] { ++next_files; });
    }
    // Posts as the thread would and lets the UI thread's pump apply it.
    void post(media::PlaybackEvent event) {
        poster(std::move(event));
        QCoreApplication::processEvents();
    }
    // Drains the channel and gives each command's place in the variant, in sending order. Before
    // the thread is started there is no receiver and the result is empty too.
    std::vector<std::size_t> sent() {
        std::vector<std::size_t> kinds;
        while (commands)
            if (auto command = commands->try_recv())
                kinds.push_back(command->index());
            else
                break;
        return kinds;
    }
    std::uint64_t open(LoupeClip clip) {
        const auto id = player->begin_clip(std::move(clip));
        player->send(media::command::Open{"/clip.mov", id, 0, 1920, false});
        // Takes the Open off the channel, so later expectations list just what the test itself
        // caused.
        sent();
        return id;
    }
    static media::VideoFrame picture(std::uint32_t w, std::uint32_t h, std::uint8_t grey) {
        return {0, {w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 3, grey)}};
    }

    LoupeWindowState state{nullptr};
    std::optional<base::Receiver<media::PlaybackCommand>> commands;
    media::EventPoster poster;
    int threads_started = 0, next_files = 0;
    QString status;
    // Declared last and so destroyed first, while the state and the callbacks' targets still
    // exist.
    std::unique_ptr<LoupePlayer> player;
};

// Positions of the alternatives in media::PlaybackCommand; reordering that variant changes them.
constexpr std::size_t play = 1, pause = 2, seek = 3, full_frame = 9, close = 11;

TEST(LoupePlayer, FirstCommandStartsTheThreadOnce) {
    Rig rig;
    EXPECT_EQ(rig.threads_started, 0);
    rig.open({});
    rig.state.play_state_changed();
    rig.state.seek_to_start();
    EXPECT_EQ(rig.threads_started, 1);
    // play_state_changed sends play here because is_playing is false; ControlsBecomeCommands sets
    // it first and gets pause.
    EXPECT_EQ(rig.sent(), (std::vector<std::size_t>{play, seek}));
}

TEST(LoupePlayer, TimeDisplayFollowsPositions) {
    Rig rig;
    rig.state.set_timecode_display(true);
    const auto id = rig.open({"10:00:00:00", 25, 60, 0});
    rig.post(ev::Position{id, 1.5, 60});
    // 1.5 s at 25 frames a second is 37.5 frames, rounded to 38: one second and 13 frames past the
    // start timecode.
    EXPECT_EQ(rig.state.time_text(), "10:00:01:13");
    // The position is a fraction of the duration that has passed through float, so the expected
    // 0.025 is narrowed the same way.
    EXPECT_DOUBLE_EQ(rig.state.position(), double(float(1.5 / 60)));
    rig.state.set_timecode_display(false);
    rig.state.report_timecode_display();
    EXPECT_EQ(rig.state.time_text(), "00:00:01 / 00:01:00");
}

TEST(LoupePlayer, EventsOfAnEarlierClipChangeNothing) {
    Rig rig;
    const auto first = rig.open({std::nullopt, 25, 60, 0});
    const auto second = rig.open({std::nullopt, 25, 30, 0});
    ASSERT_NE(first, second);
    rig.post(ev::Position{first, 20, 60});
    rig.post(ev::PlayState{first, true});
    rig.post(ev::Error{"stale", first});
    // The 30 s total belongs to the second clip; the stale Position would have shown 20 s of 60.
    EXPECT_EQ(rig.state.time_text(), "00:00:00 / 00:00:30");
    EXPECT_FALSE(rig.state.is_playing());
    EXPECT_TRUE(rig.status.isEmpty());
    EXPECT_TRUE(rig.player->clip().has_value());
}

TEST(LoupePlayer, PausedAndZoomedAsksForOneFullFrame) {
    Rig rig;
    const auto id = rig.open({std::nullopt, 25, 10, 0});
    rig.state.set_zoom_enabled(true);
    rig.state.set_zoom_preview_only(true);
    rig.post(ev::Frame{Rig::picture(4, 2, 10), id, 0.4, 10, false});
    EXPECT_EQ(rig.sent(), (std::vector<std::size_t>{full_frame}));
    EXPECT_EQ(rig.state.frame_width(), 4);
    rig.post(ev::Frame{Rig::picture(8, 4, 20), id, 0.4, 10, true});
    EXPECT_TRUE(rig.sent().empty()) << "the full-resolution frame asks for nothing more";
    EXPECT_EQ(rig.state.zoom_picture().width(), 8);
    EXPECT_FALSE(rig.state.zoom_preview_only());
    // The full frame goes to zoom_picture alone; picture keeps the 4 px preview.
    EXPECT_EQ(rig.state.picture().width(), 4);
    // While playing: a frame is shown and nothing asked.
    rig.post(ev::PlayState{id, true});
    EXPECT_TRUE(rig.state.zoom_picture().isNull());
    rig.post(ev::Frame{Rig::picture(4, 2, 30), id, 0.44, 10, false});
    EXPECT_TRUE(rig.sent().empty());
    // Pausing while zoomed asks for the still.
    rig.post(ev::PlayState{id, false});
    EXPECT_EQ(rig.sent(), (std::vector<std::size_t>{full_frame}));
}

TEST(LoupePlayer, ErrorStopsAndDropsTheClip) {
    Rig rig;
    const auto id = rig.open({std::nullopt, 25, 10, 0});
    rig.post(ev::PlayState{id, true});
    rig.post(ev::Error{"FFmpeg: Invalid data found when processing input", id});
    // Carries the old id after the error has moved the clip counter on, so it counts as an event
    // of an earlier clip.
    rig.post(ev::PlayState{id, false});
    EXPECT_EQ(rig.status, "Can't play this clip: FFmpeg: Invalid data found when processing input");
    EXPECT_FALSE(rig.state.is_playing());
    EXPECT_FALSE(rig.player->clip().has_value());
    EXPECT_NE(rig.player->clip_counter(), id);
}

TEST(LoupePlayer, StopClosesOnce) {
    Rig rig;
    rig.open({});
    rig.player->stop();
    rig.player->stop();
    EXPECT_EQ(rig.sent(), (std::vector<std::size_t>{close}));
    EXPECT_FALSE(rig.player->clip().has_value());
}

TEST(LoupePlayer, ControlsBecomeCommands) {
    Rig rig;
    rig.open({std::nullopt, 25, 10, 0});
    rig.state.set_is_playing(true);
    rig.state.play_state_changed();
    rig.state.seek_to_fraction(0.25);
    rig.state.speed_changed(7);
    rig.state.next_file();
    std::vector<media::PlaybackCommand> commands;
    while (auto command = rig.commands->try_recv()) commands.push_back(std::move(*command));
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].index(), pause);
    EXPECT_DOUBLE_EQ(std::get<media::command::Seek>(commands[1]).seconds, 2.5);
    // Index 7 is past the four speed choices and ends at the last, 4×.
    EXPECT_DOUBLE_EQ(std::get<media::command::SetSpeed>(commands[2]).factor, 4.0);
    EXPECT_EQ(rig.next_files, 1);
}

TEST(LoupeFrameImage, SharesThePixelsOfTheFrame) {
    std::vector<std::uint8_t> pixels{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // Five RGB pixels make a 15-byte row, not a multiple of four, the alignment QImage assumes
    // unless given a row length.
    le::Frame frame{std::make_shared<const std::vector<std::uint8_t>>(pixels), 5, 1, 0, 0, 0, false};
    std::weak_ptr<const std::vector<std::uint8_t>> watch = frame.pixels;
    {
        const QImage image = loupe_frame_image(frame);
        // Leaves the image as the one owner of the buffer. The address check below uses constBits
        // because bits() could detach and copy.
        frame.pixels.reset();
        ASSERT_FALSE(watch.expired()) << "the image holds the buffer";
        EXPECT_EQ(image.constBits(), watch.lock()->data());
        EXPECT_EQ(image.pixel(4, 0), qRgb(13, 14, 15));
    }
    EXPECT_TRUE(watch.expired()) << "the last image released it";
}

}  // namespace
}  // namespace reelwarden::ui::loupe
