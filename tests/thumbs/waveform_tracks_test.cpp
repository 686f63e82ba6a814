/*
 * Drives waveform_tracks_job on clips made by sox and ffmpeg, and checks both the rows it returns
 * and the cache file it leaves behind. The fixture works out the name of that cache file itself,
 * so a test can read it or plant its own between two calls. A planted byte that the audio would
 * not give then tells a row served from the cache from one decoded again.
 */
#include "thumbs/waveform_tracks.h"

#include <gtest/gtest.h>

#include "base/fnv1a64.h"
#include "base/unix_nanos.h"
#include "support/media_fixtures.h"
#include "support/test_support.h"
#include "thumbs/disk_cache.h"

namespace fs = std::filesystem;

namespace reelwarden::thumbs {
namespace {

using testing::TempDir;

class TrackPeaks : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::have_program("sox") || !testing::have_program("ffmpeg"))
            GTEST_SKIP() << "sox and ffmpeg make the fixtures";
    }
    // The key takes in the path, size and modification time, so call this only once the source is
    // written, and again after any change to it. Both file_size and last_write_time throw when the
    // source is missing.
    fs::path cache_file(const fs::path& source) {
        const auto nanos = base::unix_nanos(fs::last_write_time(source));
        return cache->dir() / (base::fnv1a64_hex(tracks_key(source, fs::file_size(source), nanos)) + ".peaks");
    }
    TempDir dir;
    std::shared_ptr<DiskCache> cache = std::make_shared<DiskCache>(dir / "thumbs",
                                                                   DiskCacheLimits{1 << 30, 0, std::nullopt});
};

TEST_F(TrackPeaks, EachTrackMatchesItsSamplesAndIsCached) {
    // Left a rising tone, right a falling one: each row must follow its own channel.
    const fs::path wav = dir / "stereo.wav";
    // remix halves the right channel's level, so the two rows have different peaks and a swap or a
    // mix of channels shows.
    ASSERT_TRUE(testing::run_tool("sox -n -r 8000 -b 16 -c 2 " + testing::quoted(wav) +
                                  " synth 2 sine 230 sine 230 remix 1v1 2v0.5"));
    auto rows = waveform_tracks_job(wav, cache);
    ASSERT_TRUE(rows) << rows.error();
    ASSERT_EQ(rows->size(), 2u);
    const auto samples = testing::wav_samples(testing::read_file(wav));
    for (std::size_t channel = 0; channel < 2; ++channel) {
        std::vector<std::int16_t> own;
        // Samples are interleaved: the left channel takes indexes 0, 2, 4 and the right 1, 3, 5.
        for (std::size_t i = channel; i < samples.size(); i += 2) own.push_back(samples[i]);
        SCOPED_TRACE(channel);
        ASSERT_EQ((*rows)[channel].size(), track_columns);
        testing::expect_peaks_match((*rows)[channel], own, 4);
    }
    const std::string stored = testing::read_file(cache_file(wav));
    // The file is one byte with the number of tracks, then track_columns bytes for each track in
    // row order. The mono test's 4097 bytes are 1 + 4096, so this one has 8193.
    ASSERT_EQ(stored.size(), 1 + 2 * track_columns);
    EXPECT_EQ(stored[0], 2);
    EXPECT_EQ(std::string(stored.begin() + 1, stored.begin() + 1 + track_columns),
              std::string((*rows)[0].begin(), (*rows)[0].end()));
}

TEST_F(TrackPeaks, ServesValidCacheFilesAndReplacesOthers) {
    const fs::path wav = dir / "mono.wav";
    ASSERT_TRUE(testing::run_tool("sox -n -r 8000 -b 16 -c 1 " + testing::quoted(wav) + " synth 1 square 50 vol 0.5"));
    const fs::path file = cache_file(wav);
    const auto first = waveform_tracks_job(wav, cache);
    ASSERT_TRUE(first);
    const std::uint8_t decoded_peak = (*first)[0][0];
    // If the audio itself gave 9, the planted row below could not be told from a decoded one.
    ASSERT_NE(decoded_peak, 9);
    EXPECT_EQ(testing::read_file(file).size(), 4097u);
    EXPECT_EQ(testing::read_file(file)[0], 1);

    testing::write_file(file, std::string(1, '\1') + std::string(track_columns, '\x09'));
    auto served = waveform_tracks_job(wav, cache);
    ASSERT_TRUE(served);
    EXPECT_EQ((*served)[0][0], 9);  // read from the cache, not decoded

    // One row byte too few, a track count of zero at the right length, and an empty file. Each
    // replaces the good file that the round before stored.
    for (const std::string& bad : {std::string(1, '\1') + std::string(track_columns - 1, '\x09'),
                                   std::string(1, '\0') + std::string(track_columns, '\x09'), std::string()}) {
        testing::write_file(file, bad);
        auto computed = waveform_tracks_job(wav, cache);
        ASSERT_TRUE(computed);
        EXPECT_EQ((*computed)[0][0], decoded_peak);  // decoded again
        EXPECT_EQ(testing::read_file(file).size(), 4097u);
    }
}

TEST_F(TrackPeaks, FailuresWriteNothing) {
    // testsrc makes pictures only, so the clip has no audio to read.
    const fs::path clip = dir / "silent.mp4";
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i testsrc=size=64x48:rate=10 -t 0.3", clip));
    auto none = waveform_tracks_job(clip, cache);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), "no audio stream");
    EXPECT_FALSE(waveform_tracks_job(dir / "gone.wav", cache));
    // The folder itself is missing, so neither failure got as far as storing an entry.
    EXPECT_FALSE(fs::exists(cache->dir()));
}

}  // namespace
}  // namespace reelwarden::thumbs
