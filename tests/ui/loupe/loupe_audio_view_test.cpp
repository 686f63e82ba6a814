/*
 * Drives the loupe's audio view with real window state and a player fixture, all on the test's
 * thread. Each test opens a clip, raises a state signal, player event or finished peak job by
 * hand, then reads the effect in two places: the track rows, ticks and view window kept in the
 * state, and the gains queued for the player. Reading the gains empties the queue, so a list of
 * mixes covers just the steps since the previous read. The last test runs real audio through the
 * peak job and compares the drawn path with the samples.
 */
#include "ui/loupe/loupe_audio_view.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <sstream>

#include "support/loupe_player_fixture.h"
#include "support/log_capture.h"
#include "support/media_fixtures.h"
#include "support/test_support.h"
#include "thumbs/disk_cache.h"
#include "thumbs/waveform_tracks.h"

namespace fs = std::filesystem;

namespace reelwarden::ui::loupe {
namespace {

// The audio view over a player whose thread is the test.
struct Rig : testing::LoupePlayerFixture {
    // The base fixture is built first, so the state and player exist here; the view, a member of
    // the derived struct, is destroyed before them.
    Rig() { view = std::make_unique<LoupeAudioView>(state, *player); }
    // A clip of `duration` seconds with two known tracks.
    std::uint64_t open(double duration = 100) {
        // Both tracks start shown, neither muted nor soloed, so the first toggle in a test works
        // from a mix of {1, 1}.
        LoupeClip clip{
            std::nullopt, 25, duration, 0,
            loupe_window::LoupeAudio{
                {"Left", "Right"}, "48 kHz · 24-bit", {true, true}, {false, false}, {false, false}, std::nullopt, 0}};
        const auto id = player->begin_clip(std::move(clip));
        view->loupe_refresh_waveform();
        // Player events and peak results carry this id; one with another id does not count for
        // this clip.
        return id;
    }
    // The gains of every SetTrackGains sent since the last call.
    std::vector<std::vector<float>> mixes() {
        std::vector<std::vector<float>> out;
        // Takes commands until the queue is empty and drops the other kinds on the way. The else
        // belongs to the inner if, so an empty queue ends the loop; without a queue the result is
        // empty.
        while (commands)
            if (auto command = commands->try_recv()) {
                if (auto* gains = std::get_if<media::command::SetTrackGains>(&*command)) out.push_back(gains->gains);
            } else
                break;
        return out;
    }
    std::vector<bool> audible() {
        std::vector<bool> out;
        for (const auto& row : state.mixer_tracks().rows()) out.push_back(row.audible);
        return out;
    }

    std::unique_ptr<LoupeAudioView> view;
};

TEST(LoupeAudioView, TrackSwitchesSendTheMixAndRedraw) {
    Rig rig;
    rig.open();
    ASSERT_EQ(rig.state.mixer_tracks().rows().size(), 2u);
    EXPECT_EQ(rig.state.mixer_tracks().rows()[1].name, "Right");
    EXPECT_EQ(rig.state.mixer_tracks().rows()[1].detail, "48 kHz · 24-bit");
    // No mix was read since open(), so the single {1, 0} expected next also shows that opening the
    // clip sent none.
    rig.state.track_mute_toggled(1);
    EXPECT_EQ(rig.mixes(), (std::vector<std::vector<float>>{{1, 0}}));
    EXPECT_EQ(rig.audible(), (std::vector<bool>{true, false}));
    EXPECT_TRUE(rig.state.mixer_tracks().rows()[1].muted);
    rig.state.track_solo_toggled(1);
    EXPECT_EQ(rig.mixes(), (std::vector<std::vector<float>>{{0, 1}})) << "mute is ignored under solo";
    rig.state.track_solo_toggled(0);
    EXPECT_EQ(rig.mixes(), (std::vector<std::vector<float>>{{1, 0}})) << "solo is exclusive";
    EXPECT_FALSE(rig.state.mixer_tracks().rows()[1].solo);
    // Solo goes off again, but track 1 is still muted from the first step, so the mix stays {1,
    // 0}. Hiding track 0 then silences it too, which gives {0, 0}.
    rig.state.track_solo_toggled(0);
    rig.state.track_option_changed(0, false);
    EXPECT_EQ(rig.mixes(), (std::vector<std::vector<float>>{{1, 0}, {0, 0}}));
    ASSERT_EQ(rig.state.audio_tracks().rows().size(), 1u) << "only shown tracks get a strip";
    // The strip keeps the track's own index, not its place among the strips, so its toggles still
    // reach track 1.
    EXPECT_EQ(rig.state.audio_tracks().rows()[0].index, 1);
    EXPECT_EQ(rig.state.mixer_tracks().rows().size(), 2u);
    rig.state.track_mute_toggled(7);
    EXPECT_EQ(rig.mixes(), (std::vector<std::vector<float>>{{0, 0}}))
        << "beyond the lists: nothing changes, the mix goes again";
}

TEST(LoupeAudioView, WithoutAnAudioViewTheListsAreEmptyAndNoMixIsSent) {
    Rig rig;
    rig.open();
    rig.player->stop();
    rig.state.track_mute_toggled(0);
    EXPECT_TRUE(rig.mixes().empty());
    EXPECT_TRUE(rig.state.mixer_tracks().rows().empty());
    EXPECT_TRUE(rig.state.audio_tracks().rows().empty());
    EXPECT_TRUE(rig.state.waveform_ticks().rows().empty());
}

TEST(LoupeAudioView, PeaksOfTheClipShownAreAdopted) {
    Rig rig;
    testing::LogCapture log("reelwarden::app::loupe_audio");
    const auto id = rig.open();
    const std::vector<std::vector<std::uint8_t>> three(3, std::vector<std::uint8_t>(4096, 128));
    // Both outcomes are tried under a foreign id. The log check further down expects one line
    // only, so the "old clip" error must vanish without a warning.
    rig.view->bg_done_waveform_tracks(id - 1, three);
    rig.view->bg_done_waveform_tracks(id - 1, std::unexpected(std::string("old clip")));
    EXPECT_EQ(rig.state.mixer_tracks().rows().size(), 2u) << "another clip's result is dropped";
    rig.view->bg_done_waveform_tracks(id, std::unexpected(std::string("no audio stream")));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"warning: waveform failed: no audio stream"});
    rig.view->bg_done_waveform_tracks(id, three);
    const auto& rows = rig.state.mixer_tracks().rows();
    ASSERT_EQ(rows.size(), 3u);
    // The clip named two tracks and the peaks bring three; the extra one gets a numbered name and
    // starts shown, unmuted and without solo.
    EXPECT_EQ(rows[2].name, "Track 3");
    EXPECT_TRUE(rows[2].show_and_play);
    EXPECT_FALSE(rows[2].muted || rows[2].solo);
    // First read since open(): one mix in all, so neither the dropped results nor the failed one
    // sent any.
    EXPECT_EQ(rig.mixes(), (std::vector<std::vector<float>>{{1, 1, 1}}));
    ASSERT_EQ(rig.state.audio_tracks().rows().size(), 3u);
    for (const auto& row : rig.state.audio_tracks().rows())
        EXPECT_TRUE(row.waveform_commands.startsWith("M 0 50 L 0.0 "));
    for (const auto& row : rows) EXPECT_TRUE(row.waveform_commands.isEmpty()) << "the inspector's rows carry no path";
}

// One signal for zoom and scale: a changed zoom index starts the window over and follows the
// playhead; a changed scale only redraws.
TEST(LoupeAudioView, TheViewSignalTellsZoomFromScale) {
    Rig rig;
    const auto id = rig.open(100);
    rig.state.set_waveform_zoom_index(2);
    rig.state.waveform_view_changed();
    // Index 2 shows a quarter of the clip and index 3 an eighth: the span halves with each step.
    EXPECT_DOUBLE_EQ(rig.state.waveform_view_span(), 0.25);
    EXPECT_DOUBLE_EQ(rig.state.waveform_view_start(), 0);
    // The playhead is at 0.9, outside 0 to 0.25. Following puts it 5% into the window, 0.9 - 0.05
    // * 0.25 = 0.8875, but a window of 0.25 can start no later than 0.75.
    rig.player->on_event(media::event::Position{id, 90, 100});
    EXPECT_DOUBLE_EQ(rig.state.waveform_view_start(), 0.75) << "0.8875 limited to 0.75";
    rig.player->on_event(media::event::Position{id, 80, 100});
    EXPECT_DOUBLE_EQ(rig.state.waveform_view_start(), 0.75) << "the playhead is in view";
    rig.state.set_waveform_db_scale(true);
    rig.state.waveform_view_changed();
    EXPECT_DOUBLE_EQ(rig.state.waveform_view_start(), 0.75) << "a scale change keeps the window";
    rig.state.set_waveform_zoom_index(3);
    rig.state.waveform_view_changed();
    // 0.8 would also be in view from the old start, 0.75 to 0.875. The start of 0.79375 therefore
    // shows that the zoom change reset the window before following the playhead.
    EXPECT_DOUBLE_EQ(rig.state.waveform_view_start(), 0.8 - 0.05 * 0.125);
    EXPECT_DOUBLE_EQ(rig.state.waveform_view_span(), 0.125);
    rig.state.set_waveform_aspect(5);
    rig.state.waveform_resized();
    // The width is 100 times the aspect, up to a limit: 400 would give 40000 and stops at 10000.
    EXPECT_DOUBLE_EQ(rig.state.waveform_path_width(), 500);
    rig.state.set_waveform_aspect(400);
    rig.state.waveform_resized();
    EXPECT_DOUBLE_EQ(rig.state.waveform_path_width(), 10000);
}

TEST(LoupeAudioView, TicksOfAnOpenClip) {
    Rig rig;
    rig.open(600);
    std::vector<QString> labels;
    for (const auto& tick : rig.state.waveform_ticks().rows()) labels.push_back(tick.label);
    // One tick every 120 seconds, with none at the clip's very end, 10:00.
    EXPECT_EQ(labels, (std::vector<QString>{"0:00", "2:00", "4:00", "6:00", "8:00"}));
}

// The half-heights of the first 601 points of an envelope path.
std::vector<double> column_heights(const QString& path) {
    std::istringstream in(path.toStdString());
    std::string word;
    double x = 0, y = 0;
    in >> word >> x >> y;  // "M 0 50"
    // Path y grows downwards and the centre line is at 50, so "L 0.0 25.9" gives 24.1. A path that
    // is too short gives fewer heights, which the caller checks.
    std::vector<double> heights;
    while (heights.size() < 601 && in >> word >> x >> y) heights.push_back(50 - y);
    return heights;
}

// A real stereo WAV, louder on the left and with other shapes on each side, through the track-peaks
// task and its adoption: every column of every strip stands as high as the loudest samples it covers.
TEST(LoupeAudioView, EnvelopesOfARealStereoFileFollowTheirSamples) {
    if (!testing::have_program("ffmpeg")) GTEST_SKIP() << "ffmpeg makes the fixture";
    testing::TempDir dir;
    const fs::path wav = dir / "stereo.wav";
    // The left side swells from silence to 0.9 while the right fades from 0.3 to silence, so
    // swapped or mixed channels could not pass.
    ASSERT_TRUE(
        testing::ffmpeg("-f lavfi -i \"aevalsrc=0.9*t/2*sin(2*PI*230*t)|0.3*(1-t/2)*sin(2*PI*170*t):s=8000:d=2\" "
                        "-c:a pcm_s16le",
                        wav));
    auto cache = std::make_shared<thumbs::DiskCache>(dir / "thumbs", thumbs::DiskCacheLimits{1 << 30, 0, std::nullopt});
    Rig rig;
    const auto id = rig.open(2);
    // The job runs right here and its result goes straight to the view, under the id of the open
    // clip.
    rig.view->bg_done_waveform_tracks(id, thumbs::waveform_tracks_job(wav, cache));
    const auto& strips = rig.state.audio_tracks().rows();
    ASSERT_EQ(strips.size(), 2u);
    const auto samples = testing::wav_samples(testing::read_file(wav));
    for (std::size_t channel = 0; channel < 2; ++channel) {
        SCOPED_TRACE(channel);
        std::vector<std::int16_t> own;
        // The samples are interleaved, left first, so each channel is every second value from its
        // own offset.
        for (std::size_t i = channel; i < samples.size(); i += 2) own.push_back(samples[i]);
        const auto heights = column_heights(strips[channel].waveform_commands);
        ASSERT_EQ(heights.size(), 601u);
        const std::size_t n = own.size(), peaks = thumbs::track_columns;
        const auto loudest = [&](std::ptrdiff_t from, std::ptrdiff_t to) {
            int value = 0;
            for (auto i = std::max<std::ptrdiff_t>(from, 0); i < std::min<std::ptrdiff_t>(to, std::ptrdiff_t(n)); ++i)
                value = std::max(value, std::abs(int(own[std::size_t(i)])));
            // Full scale stands 48 units high, and silence still draws 0.4, so the expected height
            // has the same floor.
            return std::max(testing::to_byte(value / 32768.0) / 255.0 * 48, 0.4);
        };
        for (std::size_t c = 0; c < 601; ++c) {
            SCOPED_TRACE(c);
            // The peak bytes the column covers, and the samples those bytes cover (give or take a few).
            const std::size_t first = std::min(peaks * c / 600, peaks - 1);
            // The end is rounded up, so neighbouring columns may share a peak. With 4096 peaks,
            // column 0 covers 0 to 6 and column 1 covers 6 to 13. Column 600 would start past the
            // end and takes the last peak alone.
            const std::size_t end = std::clamp((peaks * (c + 1) + 599) / 600, first + 1, peaks);
            const auto a = std::ptrdiff_t(n * first / peaks), b = std::ptrdiff_t(n * end / peaks);
            const double step = 48 / 255.0 + 0.05;  // one byte, and the path's one decimal
            EXPECT_GE(heights[c] + step, loudest(a, b));
            // The upper bound looks four samples further on both sides, since a peak's border may
            // round differently from a and b; the lower bound needs no such room.
            EXPECT_LE(heights[c], loudest(a - 4, b + 4) + step);
        }
    }
    // Column 590 is at about 1.97 s, where the amplitudes are roughly 0.885 on the left and 0.005
    // on the right.
    EXPECT_GT(column_heights(strips[0].waveform_commands)[590], 3 * column_heights(strips[1].waveform_commands)[590])
        << "the left side is the louder one at the end";
}

}  // namespace
}  // namespace reelwarden::ui::loupe
