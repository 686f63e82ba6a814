/*
 * Drives the controller that plays a video inside a grid cell, mostly without a player thread. The
 * rig takes the thread's place: it holds the far ends of both channels, so a test reads which
 * requests a click or seek sent and posts events back as the player would. Each clip opened gets a
 * new id, and events carry the id of their clip, which lets the controller tell current pictures
 * from late ones. The last test uses the real thread and a real clip to show that the two sides
 * fit together.
 */
#include "ui/browser/cell_playback.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "support/event_loop.h"
#include "support/gui_application.h"
#include "support/log_capture.h"
#include "support/media_fixtures.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace reelwarden::ui::browser {
namespace {

namespace rq = media::cell_request;
namespace ev = media::cell_event;

// A controller whose "thread" is the test: it keeps the request channel and the event sender.
struct Rig {
    // Both functions given to the controller capture `this`, so a rig must stay where it was
    // built.
    Rig() {
        testing::gui_application();
        playback = std::make_unique<CellPlayback>(
            state,
            [this](base::Receiver<media::CellPlayRequest> requests, base::Sender<media::CellPlayEvent> events) {
                ++threads_started;
                this->requests.emplace(std::move(requests));
                this->events.emplace(std::move(events));
                // An empty jthread: there is nothing to join, so destroying the controller does
                // not wait.
                return std::jthread();
            },
            [this](int cell) -> std::optional<CellPlayItem> {
                // A cell missing from `items` stands for one without a video, as cell 3 in the
                // tests below.
                const auto found = items.find(cell);
                if (found == items.end()) return std::nullopt;
                return found->second;
            });
    }
    // The requests sent since the last call.
    std::vector<media::CellPlayRequest> sent() {
        // Empties the channel without waiting. Tests also call it just to discard requests they
        // have already covered, so that the next check sees only new ones.
        std::vector<media::CellPlayRequest> out;
        while (auto request = requests->try_recv()) out.push_back(std::move(*request));
        return out;
    }
    std::vector<std::size_t> sent_kinds() {
        std::vector<std::size_t> kinds;
        for (const auto& request : sent()) kinds.push_back(request.index());
        return kinds;
    }
    // Sent as the thread would, and applied by the UI thread's pump.
    void post(media::CellPlayEvent event) {
        // Sending alone changes nothing: the event is applied when the event loop runs. Processing
        // it here lets a test check the state right after the call.
        events->send(std::move(event));
        QCoreApplication::processEvents();
    }
    // A duration of 0 means that the picture does not tell the clip's length.
    static ev::Frame frame(std::uint64_t id, double time, double duration = 0) {
        return {testing::solid_image(6, 4, 200), id, time, duration};
    }

    CellPlaybackState state{nullptr};
    // Cell 2 has a known length of 20 seconds; cell 5 has 0, an unknown length.
    std::map<int, CellPlayItem> items{{2, {"/sheet/a.mp4", 20}}, {5, {"/sheet/b.mov", 0}}};
    std::optional<base::Receiver<media::CellPlayRequest>> requests;
    std::optional<base::Sender<media::CellPlayEvent>> events;
    int threads_started = 0;
    // Declared last, so it is destroyed first, while the state, the items and both channel ends
    // still exist.
    std::unique_ptr<CellPlayback> playback;
};

// The kinds of request the tests count, by their place in media::CellPlayRequest.
constexpr std::size_t open = 0, pause = 1, play = 2, stop = 4;

TEST(CellPlayback, TheThreadStartsWithTheController) {
    Rig rig;
    EXPECT_EQ(rig.threads_started, 1);
    EXPECT_TRUE(rig.sent().empty());
}

TEST(CellPlayback, ClicksStartPauseAndResume) {
    Rig rig;
    rig.state.toggle_play(2);
    auto first = rig.sent();
    ASSERT_EQ(first.size(), 1u);
    const auto& opened = std::get<rq::Open>(first[0]);
    EXPECT_EQ(opened.path, "/sheet/a.mp4");
    // Ids start at 1, and the events posted in these tests have to name them.
    EXPECT_EQ(opened.id, 1u);
    EXPECT_EQ(opened.start, 0);
    EXPECT_EQ(rig.state.playing_index(), 2);
    EXPECT_TRUE(rig.state.playing());
    EXPECT_FALSE(rig.state.has_frame());
    EXPECT_EQ(rig.state.position_text(), "00:00:00");

    rig.state.toggle_play(2);
    EXPECT_EQ(rig.sent_kinds(), std::vector<std::size_t>{pause});
    EXPECT_FALSE(rig.state.playing());

    rig.state.toggle_play(2);
    EXPECT_EQ(rig.sent_kinds(), std::vector<std::size_t>{play}) << "resumed where it is, not reopened";
    EXPECT_TRUE(rig.state.playing());
    // The id changes only with an Open, so pictures sent before the pause still belong to this
    // clip.
    EXPECT_EQ(rig.playback->id(), 1u);
}

TEST(CellPlayback, AfterTheEndPlayRestartsFromTheStart) {
    Rig rig;
    rig.state.toggle_play(2);
    rig.sent();
    rig.post(Rig::frame(1, 19.9));
    rig.post(ev::Ended{1});
    EXPECT_EQ(rig.playback->status(), CellPlaybackStatus::Ended);
    EXPECT_FALSE(rig.state.playing());
    EXPECT_TRUE(rig.state.has_frame()) << "the last picture stays";
    rig.state.toggle_play(2);
    const auto requests = rig.sent();
    // The clip is still open after its end, so it is moved to 0 and played, not opened again. The
    // Seek must come first, or playing would go on from the end.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(std::get<rq::Seek>(requests[0]).seconds, 0);
    EXPECT_TRUE(std::holds_alternative<rq::Play>(requests[1]));
    EXPECT_EQ(rig.playback->status(), CellPlaybackStatus::Active);
    EXPECT_TRUE(rig.state.playing());
}

TEST(CellPlayback, SeekOnAStoppedCellShowsThatPointPaused) {
    Rig rig;
    rig.state.seek(2, 0.25);
    const auto requests = rig.sent();
    ASSERT_EQ(requests.size(), 2u);
    // A quarter of 20 seconds is 5, sent along with the Open, so no separate Seek is needed. The
    // Pause has to follow because an opened clip plays by itself.
    EXPECT_EQ(std::get<rq::Open>(requests[0]).start, 5.0);
    EXPECT_TRUE(std::holds_alternative<rq::Pause>(requests[1]));
    EXPECT_EQ(rig.state.playing_index(), 2);
    EXPECT_FALSE(rig.state.playing());
    // The position is set by the seek itself, before any picture has arrived, so the slider does
    // not jump back meanwhile.
    EXPECT_DOUBLE_EQ(rig.state.position(), 0.25);
    EXPECT_EQ(rig.state.position_text(), "00:00:05");
    // On the cell that plays, a seek only moves it.
    rig.state.seek(2, 0.5);
    const auto moved = rig.sent();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(std::get<rq::Seek>(moved[0]).seconds, 10.0);
    EXPECT_DOUBLE_EQ(rig.state.position(), 0.5);
}

TEST(CellPlayback, UnknownDurationSeeksToZeroUntilAPictureTellsIt) {
    Rig rig;
    rig.state.seek(5, 0.7);
    // 0.7 of an unknown length cannot be turned into seconds, so the clip opens at its start.
    EXPECT_EQ(std::get<rq::Open>(rig.sent()[0]).start, 0);
    rig.state.seek(5, 0.7);
    EXPECT_EQ(std::get<rq::Seek>(rig.sent()[0]).seconds, 0);
    EXPECT_EQ(rig.state.position(), 0);
    rig.post(Rig::frame(1, 3, 0));
    EXPECT_EQ(rig.state.position(), 0) << "still unknown";
    // The first picture with a length makes the position known, 3 / 12 = 0.25, and from then on
    // seeks use it: 0.5 * 12 = 6 seconds, although the item itself still says 0.
    rig.post(Rig::frame(1, 3, 12));
    EXPECT_DOUBLE_EQ(rig.state.position(), 0.25);
    rig.state.seek(5, 0.5);
    EXPECT_EQ(std::get<rq::Seek>(rig.sent()[0]).seconds, 6.0);
}

TEST(CellPlayback, EventsOfAnEarlierClipAreDropped) {
    Rig rig;
    rig.state.toggle_play(2);
    rig.state.toggle_play(5);  // another cell: a new clip
    const auto requests = rig.sent();
    // Changing cells sends a second Open and no Stop in between.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(std::get<rq::Open>(requests[1]).id, 2u);
    EXPECT_EQ(rig.state.playing_index(), 5);
    // Late events of clip 1 while clip 2 plays. Each kind would leave its own mark if let through:
    // a picture, an ended status, or a stopped cell.
    rig.post(Rig::frame(1, 4, 20));
    rig.post(ev::Ended{1});
    rig.post(ev::Error{"gone", 1});
    EXPECT_FALSE(rig.state.has_frame());
    EXPECT_TRUE(rig.state.playing());
    EXPECT_EQ(rig.playback->status(), CellPlaybackStatus::Active);
    // An accepted error would have sent a Stop, which would end the new clip.
    EXPECT_TRUE(rig.sent().empty());
    rig.post(Rig::frame(2, 1, 8));
    EXPECT_TRUE(rig.state.has_frame());
    EXPECT_EQ(rig.state.frame().size(), QSize(6, 4));
    // The bottom right pixel of the 6 by 4 picture, so the whole of it arrived.
    EXPECT_EQ(rig.state.frame().pixel(5, 3), qRgb(200, 200, 200));
    EXPECT_DOUBLE_EQ(rig.state.position(), 0.125);
}

TEST(CellPlayback, EventsAfterAStopAreDropped) {
    Rig rig;
    rig.state.toggle_play(2);
    rig.playback->cell_play_stop();
    EXPECT_EQ(rig.sent_kinds(), (std::vector<std::size_t>{open, stop}));
    // A picture that was already on its way when the cell stopped; its id matches the last clip,
    // yet it must not bring the cell back.
    rig.post(Rig::frame(1, 1));
    EXPECT_FALSE(rig.state.has_frame());
    EXPECT_EQ(rig.state.playing_index(), -1);
    rig.playback->cell_play_stop();
    EXPECT_TRUE(rig.sent().empty()) << "stopping twice sends one Stop";
}

TEST(CellPlayback, AnErrorIsLoggedAndStopsTheCell) {
    Rig rig;
    testing::LogCapture log("reelwarden::app::play");
    rig.state.toggle_play(2);
    // A picture comes first, so that the checks below prove that the error clears it.
    rig.post(Rig::frame(1, 0.5, 20));
    rig.post(ev::Error{"Invalid data found when processing input", 1});
    // The player thread still gets a Stop after reporting the error itself.
    EXPECT_EQ(rig.sent_kinds(), (std::vector<std::size_t>{open, stop}));
    EXPECT_EQ(rig.state.playing_index(), -1);
    EXPECT_FALSE(rig.state.has_frame());
    EXPECT_FALSE(rig.state.playing());
    EXPECT_TRUE(rig.state.frame().isNull());
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"warning: playback failed: Invalid data found when processing input"});
}

TEST(CellPlayback, StopRequestsOnlyStopTheCellThatPlays) {
    Rig rig;
    rig.state.toggle_play(2);
    rig.sent();
    // A stop can name a cell that is no longer the playing one; it must not end the clip of
    // another cell.
    rig.state.stop(5);
    EXPECT_TRUE(rig.sent().empty());
    EXPECT_EQ(rig.playback->playing_cell(), 2);
    rig.state.stop(2);
    EXPECT_EQ(rig.sent_kinds(), std::vector<std::size_t>{stop});
    EXPECT_EQ(rig.playback->playing_cell(), std::nullopt);
}

TEST(CellPlayback, CellsWithoutAVideoCannotStart) {
    Rig rig;
    rig.state.toggle_play(3);  // a photo: the lookup gives nothing
    rig.state.seek(3, 0.5);
    EXPECT_TRUE(rig.sent().empty());
    EXPECT_EQ(rig.state.playing_index(), -1);
    EXPECT_EQ(rig.playback->status(), CellPlaybackStatus::Stopped);
}

TEST(CellPlayback, TimeTextAndProgress) {
    struct Case {
        double position, duration;
        const char* text;
        double progress;
    };
    // 3725.9 is cut to 3725 seconds, which is 1 h 2 min 5 s, and is half of 7451.8. 360000 seconds
    // show that hours may take three digits, and that an unknown length gives progress 0 instead
    // of a division by zero. A negative position counts as 0. 59.999 is not rounded up to a
    // minute, and past the end progress stops at 1 while the text goes on.
    for (const Case& c : {Case{3725.9, 7451.8, "01:02:05", 0.5}, Case{360000, 0, "100:00:00", 0},
                          Case{-2, 10, "00:00:00", 0}, Case{59.999, 30, "00:00:59", 1}}) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(cell_position_text(c.position), c.text);
        EXPECT_DOUBLE_EQ(cell_progress(c.position, c.duration), c.progress);
    }
}

// The real thread and a real clip: pictures reach the cell through the pump until the clip ends.
TEST(CellPlayback, PlaysARealClipIntoTheCell) {
    testing::gui_application();
    testing::TempDir dir;
    const fs::path clip = dir.path() / "clip.mp4";
    ASSERT_TRUE(
        testing::ffmpeg("-f lavfi -i testsrc=size=640x360:rate=10:duration=1 -c:v libx264 -pix_fmt yuv420p", clip))
        << "ffmpeg could not make the clip";
    // Outside the block, so that it outlives the controller and its handlers can be checked
    // afterwards.
    CellPlaybackState state(nullptr);
    {
        CellPlayback playback(state, CellPlayback::cell_player_thread(nullptr), [&](int) {
            return std::optional<CellPlayItem>(CellPlayItem{clip, 1.0});
        });
        state.toggle_play(0);
        // Runs the event loop while waiting; without it the thread's pictures would never be
        // applied and the status would stay as it is.
        ASSERT_TRUE(testing::process_until([&] { return playback.status() == CellPlaybackStatus::Ended; }));
        EXPECT_TRUE(state.has_frame());
        // The 640 by 360 clip arrives at three quarters of its size, with its 16:9 shape kept.
        EXPECT_EQ(state.frame().size(), QSize(480, 270));
        EXPECT_FALSE(state.playing());
        // At 10 pictures a second the last one of this one-second clip starts at 0.9, so the
        // position ends there and not at 1.
        EXPECT_GT(state.position(), 0.85);
    }
    // A handler left behind would call into a destroyed controller at the next click.
    EXPECT_FALSE(state.on_toggle_play) << "the controller's handlers go with it";
}

}  // namespace
}  // namespace reelwarden::ui::browser
