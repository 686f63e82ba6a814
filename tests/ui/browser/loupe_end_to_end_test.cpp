// The loupe end to end: opened on a clip from the contact sheet, played, then moved on to a recording.
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "loupe_session.h"
#include "ui/loupe/loupe_audio_rows.h"

namespace reelwarden::ui::browser {
namespace {

using LoupeEndToEnd = LoupeSession;

// Frames since midnight of a 25 fps "hh:mm:ss:ff"; -1 when it is not one.
long timecode_frames(const QString& text) {
    // The pattern is static so that it is compiled once, although the function runs at every look
    // in the loop below.
    static const QRegularExpression pattern(QStringLiteral("^(\\d\\d):(\\d\\d):(\\d\\d):(\\d\\d)$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) return -1;
    // Adds up hours, minutes and seconds, then counts 25 frames for each second: "01:00:02:10" is
    // 3602 * 25 + 10 = 90060.
    return ((match.captured(1).toLong() * 60 + match.captured(2).toLong()) * 60 + match.captured(3).toLong()) * 25 +
           match.captured(4).toLong();
}

TEST_F(LoupeEndToEnd, PlaysTheClipInTimecodeWithItsSoundThenShowsTheRecordingsTracks) {
    // Opening finishes in the background, so the name and the kind are awaited together; either
    // alone might still be that of a half-finished change.
    browser().open_loupe(0);
    ASSERT_TRUE(
        testing::process_until([&] { return loupe().file_name() == clip_name && loupe().media_kind() == 1; }, 10000));
    const auto window = app->loupe_host().window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(testing::process_until([&] { return (*window)->isExposed(); }, 10000))
        << "the loupe window is not shown";

    loupe().set_timecode_display(true);
    loupe().report_timecode_display(true);
    loupe().play_state_changed();
    ASSERT_TRUE(testing::process_until([&] { return loupe().is_playing(); }, 10000));

    // Three seconds of playing, looked at every 40 ms: the frame at the clip's size, and the timecode
    // the same moment as the position.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // Starts at 0, so the first look passes at any position that isn't negative.
    double last_position = 0;
    int looks = 0;
    while (std::chrono::steady_clock::now() < end) {
        // This wait runs the event loop, which playback needs in order to advance; a plain sleep
        // would freeze what is being measured.
        QTest::qWait(40);
        const QString text = loupe().time_text();
        const double position = loupe().position();
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.startsWith(QStringLiteral("01:00:0")));
        // The clip's timecode starts at 01:00:00:00, which is 90000 frames, so the difference is
        // what has been played.
        const long elapsed = timecode_frames(text) - 90000;
        // Position is a fraction of the clip, turned into frames here. Two seconds in, both sides
        // come to 50. One frame of difference is allowed because the timecode shows whole frames
        // only.
        EXPECT_NEAR(double(elapsed), position * clip_seconds * 25, 1.0) << "position " << position;
        EXPECT_GE(position, last_position);
        last_position = position;
        // No frame may have arrived at the first looks, so an empty picture is let through here;
        // after the loop there must be one.
        if (!loupe().picture().isNull()) {
            EXPECT_EQ(loupe().picture().size(), QSize(1920, 1080));
            EXPECT_EQ(loupe().frame_width(), 1920);
            EXPECT_EQ(loupe().frame_height(), 1080);
        }
        ++looks;
    }
    // Three seconds hold at most 75 looks of 40 ms. Asking for more than 20 leaves room for a slow
    // machine, yet shows that the loop kept running.
    EXPECT_GT(looks, 20);
    EXPECT_GT(last_position * clip_seconds, 1.5) << "the clip hardly moved in three seconds";
    EXPECT_FALSE(loupe().picture().isNull());
    // The same call that started the clip now stops it: it switches between playing and paused.
    loupe().play_state_changed();
    ASSERT_TRUE(testing::process_until([&] { return !loupe().is_playing(); }, 10000));

    const std::vector<float> samples = played_samples();
    // This has to end the test on failure, because the search below dereferences its result and an
    // empty list would give it nothing to point at.
    ASSERT_GT(samples.size(), 48000u) << "less than half a second of sound reached the device";
    // Samples swing both ways, so they are compared by size without sign: -0.8 counts as louder
    // than 0.5.
    const float loudest = std::abs(
        *std::max_element(samples.begin(), samples.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
    EXPECT_GT(loudest, 0.05f) << "the captured sound is silence";

    // The right arrow goes to the next file, and the returned true says that the key was used.
    EXPECT_TRUE(loupe().key_pressed(QStringLiteral("right"), false, false));
    ASSERT_TRUE(testing::process_until(
        [&] { return loupe().file_name() == recording_name && loupe().media_kind() == 2; }, 10000));
    EXPECT_TRUE(testing::process_until(
        [&] {
            const auto& tracks = loupe().audio_tracks().rows();
            // The count is tested first because all_of is true for an empty list. A drawn waveform
            // is a path that begins with a move, "M", so a track with no waveform yet keeps the
            // wait going.
            return tracks.size() == 2 && std::all_of(tracks.begin(), tracks.end(), [](const loupe::AudioTrack& track) {
                       return track.waveform_commands.startsWith(QStringLiteral("M"));
                   });
        },
        20000))
        << "the recording shows " << loupe().audio_tracks().rows().size() << " track rows";
}

}  // namespace
}  // namespace reelwarden::ui::browser
