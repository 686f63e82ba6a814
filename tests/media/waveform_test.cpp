/*
 * Checks how sound becomes rows of peak bytes, one byte a column, on files made by sox and FFmpeg
 * and then on values built by hand. Most files hold a tone that fades in evenly from silence, so
 * the level due in a column follows from its place. A size limit of 1 << 30 has these small files
 * decoded whole, while 0 puts them above the limit and has them sampled at each column, unless
 * their length is unknown. The last two tests take single steps: frame to samples, peaks to
 * columns, and peaks to bytes.
 */
#include "media/waveform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/ffmpeg_library.h"
#include "support/media_fixtures.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace reelwarden::media {
namespace {

using testing::TempDir;

class WaveformSummaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::have_program("sox") || !testing::have_program("ffmpeg"))
            GTEST_SKIP() << "sox and ffmpeg make the fixtures";
    }
    TempDir dir;
};

TEST_F(WaveformSummaryTest, PeaksOfARampMatchTheSamples) {
    const fs::path wav = dir / "ramp.wav";
    // A 230 Hz tone with a linear fade-in over its whole 2 s; at 8000 samples a second that is
    // 16000 samples.
    ASSERT_TRUE(
        testing::run_tool("sox -n -r 8000 -b 16 -c 1 " + testing::quoted(wav) + " synth 2 sine 230 fade t 2 0 0"));
    // The expected peaks come from the WAV bytes directly, so a decoding fault cannot hide by
    // appearing on both sides.
    const auto samples = testing::wav_samples(testing::read_file(wav));
    ASSERT_EQ(samples.size(), 16000u);
    // 16000 samples over 512 columns is 31.25 each, so column edges do not fall on whole samples.
    auto summary = audio_waveform_summary(wav, 512, 1 << 30, 4096, false);
    ASSERT_TRUE(summary) << media::describe(summary.error());
    ASSERT_EQ(summary->size(), 1u);
    ASSERT_EQ((*summary)[0].size(), 512u);
    testing::expect_peaks_match((*summary)[0], samples, 8);
    // The two ends pin the direction of the ramp: nearly silent first, loud last.
    EXPECT_LT((*summary)[0][0], 10);
    EXPECT_GT((*summary)[0][511], 150);
}

TEST_F(WaveformSummaryTest, AStreamOfUnknownLengthStillGivesItsColumns) {
    // FLAC written to a pipe carries no length, and FFmpeg cannot estimate one.
    const fs::path ramp = dir / "ramp.wav", flac = dir / "ramp.flac";
    ASSERT_TRUE(
        testing::run_tool("sox -n -r 8000 -b 16 -c 1 " + testing::quoted(ramp) + " synth 2 sine 230 fade t 2 0 0"));
    // FFmpeg cannot go back in a pipe to fill in the length. tee keeps the bytes, as run_tool
    // discards standard output.
    ASSERT_TRUE(testing::run_tool("ffmpeg -v error -nostdin -i " + testing::quoted(ramp) +
                                  " -c:a flac -f flac pipe:1 | tee " + testing::quoted(flac)));
    auto summary = audio_waveform_summary(flac, 16, 0, 4096, false);  // above the size limit, yet decoded whole
    ASSERT_TRUE(summary) << media::describe(summary.error());
    testing::expect_peaks_match((*summary)[0], testing::wav_samples(testing::read_file(ramp)), 600);
}

TEST_F(WaveformSummaryTest, LargeFilesAreSampledAtEachColumn) {
    const fs::path wav = dir / "ramp.wav";
    ASSERT_TRUE(
        testing::run_tool("sox -n -r 8000 -b 16 -c 1 " + testing::quoted(wav) + " synth 2 sine 230 fade t 2 0 0"));
    // Columns start 500 samples apart and each reads a window of 256. At 230 Hz a cycle is about
    // 35 samples, so a window spans some seven cycles and its peak follows the ramp, not the phase
    // of the tone.
    auto summary = audio_waveform_summary(wav, 32, 0, 256, false);
    ASSERT_TRUE(summary) << media::describe(summary.error());
    const auto& row = (*summary)[0];
    ASSERT_EQ(row.size(), 32u);
    EXPECT_TRUE(std::is_sorted(row.begin(), row.end()));  // a ramp sampled at each column start
    EXPECT_GT(row[31], 150);
}

// A large clip's sound is sampled at each column's time from where the sound starts, also where the
// file's clock starts late (a transport stream's at 1.4 s, a camera's anywhere).
TEST_F(WaveformSummaryTest, SampledColumnsCountFromTheStartOfTheSound) {
    for (const auto& c : testing::ramp_clips) {
        SCOPED_TRACE(c.name);
        const fs::path clip = dir / c.name;
        ASSERT_TRUE(testing::ramp_clip(clip, c.offset, c.b_frames));
        auto summary = audio_waveform_summary(clip, 30, 0, 256, false);
        ASSERT_TRUE(summary) << media::describe(summary.error());
        const auto& row = (*summary)[0];
        ASSERT_EQ(row.size(), 30u);
        // Column j starts at j × 0.1 s, where the ramp is j / 40; its window reaches 256 samples on.
        for (std::size_t j = 0; j < row.size(); ++j) {
            SCOPED_TRACE(j);
            // The bounds are the ramp's level at the column's start and 0.02 s later, with a
            // little rounding room. Column 20 starts at 2.0 s: between 0.5 and 2.02 / 4 = 0.505 of
            // full scale. Times off by a 1.4 s clock start would shift the level by 0.35, far
            // outside.
            EXPECT_GE(row[j] + 2, testing::to_byte(double(j) / 40));
            EXPECT_LE(row[j], testing::to_byte((double(j) * 0.1 + 0.02) / 4) + 1);
        }
    }
}

TEST_F(WaveformSummaryTest, ChannelsApartOrFolded) {
    const fs::path wav = dir / "left.wav";
    // Left a full-scale square wave, right silent.
    ASSERT_TRUE(testing::run_tool("sox -n -r 8000 -b 16 -c 2 " + testing::quoted(wav) +
                                  " synth 1 square 100 square 100 remix 1 0"));
    // The last argument keeps the channels apart, giving one row for each in channel order.
    auto apart = audio_waveform_summary(wav, 64, 1 << 30, 4096, true);
    ASSERT_TRUE(apart);
    ASSERT_EQ(apart->size(), 2u);
    EXPECT_EQ((*apart)[0], std::vector<std::uint8_t>(64, 255));
    EXPECT_EQ((*apart)[1], std::vector<std::uint8_t>(64, 0));
    auto folded = audio_waveform_summary(wav, 64, 1 << 30, 4096, false);
    ASSERT_TRUE(folded);
    // Folding takes the louder channel, not the mean, which would halve this one-sided sound to
    // about 128.
    EXPECT_EQ(*folded, (WaveformSummary{std::vector<std::uint8_t>(64, 255)}));
}

TEST_F(WaveformSummaryTest, ShortFilesVideoSoundAndFailures) {
    const fs::path tiny = dir / "tiny.wav";
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i sine=sample_rate=8000:duration=0.0125", tiny));  // 100 samples
    auto summary = audio_waveform_summary(tiny, 512, 1 << 30, 4096, false);
    ASSERT_TRUE(summary);
    // 100 samples cannot fill 512 columns, yet the row keeps the width asked for.
    EXPECT_EQ((*summary)[0].size(), 512u);

    const fs::path clip = dir / "clip.mp4";
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i testsrc=size=64x48:rate=10 -f lavfi -i anullsrc -t 0.5 -shortest", clip));
    auto silent = audio_waveform_summary(clip, 8, 1 << 30, 4096, false);
    ASSERT_TRUE(silent) << media::describe(silent.error());
    // Digital silence from a video's sound track gives zeros, which is a result and not the error
    // for a clip without sound.
    EXPECT_EQ((*silent)[0], std::vector<std::uint8_t>(8, 0));

    const fs::path picture_only = dir / "picture.mp4";
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i testsrc=size=64x48:rate=10 -t 0.3", picture_only));
    auto none = audio_waveform_summary(picture_only, 8, 1 << 30, 4096, false);
    ASSERT_FALSE(none);
    EXPECT_EQ(media::describe(none.error()), "no audio stream");
    auto missing = audio_waveform_summary(dir / "gone.wav", 8, 1 << 30, 4096, false);
    ASSERT_FALSE(missing);
    // A missing file is an Io error here, whereas open_video_source reports one as Ffmpeg.
    EXPECT_EQ(missing.error().kind, media::VideoError::Kind::Io);
}

TEST(AudioSamples, FullScaleAndSilenceOfEachFormat) {
    ASSERT_TRUE(load_ffmpeg()) << load_ffmpeg().error();
    // FFmpeg's functions are called through the table that ff() gives, so load_ffmpeg has to
    // succeed first.
    AVFrame* frame = ff().av_frame_alloc();
    frame->nb_samples = 2;
    ff().av_channel_layout_default(&frame->ch_layout, 2);
    frame->format = AV_SAMPLE_FMT_S16;
    // av_frame_get_buffer works out the size from the sample count, layout and format, so all
    // three are set before it.
    ASSERT_EQ(ff().av_frame_get_buffer(frame, 0), 0);
    // Interleaved, left then right: left holds -32768 and 16384, right 0 and -16384. Divided by
    // 32768 with the sign dropped, they give 1.0 and 0.5, and 0.0 and 0.5. Folded, each moment
    // keeps the larger value.
    const std::int16_t packed[] = {-32768, 0, 16384, -16384};
    std::memcpy(frame->data[0], packed, sizeof packed);
    EXPECT_EQ(audio_frame_to_samples(frame, true), (std::vector<std::vector<float>>{{1.0f, 0.5f}, {0.0f, 0.5f}}));
    EXPECT_EQ(audio_frame_to_samples(frame, false), (std::vector<std::vector<float>>{{1.0f, 0.5f}}));
    ff().av_frame_free(&frame);

    frame = ff().av_frame_alloc();
    frame->nb_samples = 2;
    ff().av_channel_layout_default(&frame->ch_layout, 1);
    // Unsigned 8-bit sound is silent at 128, not 0: 128 gives 0.0, and 0 lies 128 steps below, so
    // it gives 1.0.
    frame->format = AV_SAMPLE_FMT_U8P;
    ASSERT_EQ(ff().av_frame_get_buffer(frame, 0), 0);
    frame->data[0][0] = 128;
    frame->data[0][1] = 0;
    EXPECT_EQ(audio_frame_to_samples(frame, true), (std::vector<std::vector<float>>{{0.0f, 1.0f}}));
    ff().av_frame_free(&frame);
}

TEST(AudioSamples, ColumnsRepeatShortRowsAndBytesRound) {
    EXPECT_EQ(peaks_to_columns({{0.1f, 0.9f, 0.5f}}, 6),
              (std::vector<std::vector<float>>{{0.1f, 0.1f, 0.9f, 0.9f, 0.5f, 0.5f}}));
    // When columns are fewer than peaks, each keeps the largest of its share: 0.9 of 0.1 and 0.9,
    // then 0.5 of 0.5 and 0.2.
    EXPECT_EQ(peaks_to_columns({{0.1f, 0.9f, 0.5f, 0.2f}}, 2), (std::vector<std::vector<float>>{{0.9f, 0.5f}}));
    // A row without peaks still yields the full width, as silence.
    EXPECT_EQ(peaks_to_columns({{}}, 2), (std::vector<std::vector<float>>{{0.0f, 0.0f}}));
    // Values are held to 0 to 1, then scaled by 255 and rounded: 0.5 gives 127.5, so 128. NAN
    // becomes 0, since converting it to an integer is undefined in C++.
    EXPECT_EQ(peaks_to_bytes({{-1.0f, 0.0f, 0.5f, 1.0f, 2.0f, NAN}}), (WaveformSummary{{0, 0, 128, 255, 255, 0}}));
}

}  // namespace
}  // namespace reelwarden::media
