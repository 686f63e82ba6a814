/*
 * Decodes short clips that FFmpeg makes for each test and checks the pictures, times and errors a
 * source gives, then checks the MP4 box lister on bytes built by hand. The longer tests drain a
 * source with all_frames to get a reference list, then seek and compare what next_frame gives with
 * that list, finding the picture by time × frame rate. A source keeps one read position, so after
 * a drain it needs a seek before it gives pictures again. next_frame has three outcomes: an error,
 * a picture, or an empty optional at the end.
 */
#include "media/source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

#include "media/mp4_boxes.h"
#include "support/media_fixtures.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace reelwarden::media {
namespace {

using testing::TempDir;

class VideoSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the tests may assume ffmpeg is
        // there.
        if (!testing::have_program("ffmpeg")) GTEST_SKIP() << "ffmpeg makes the fixtures";
    }
    // GoogleTest builds a new fixture object for each test, so tests can reuse names such as
    // clip.mp4 without meeting each other's files.
    TempDir dir;
};

// Reads from the current position to the end. An error is recorded as a failure and ends the list
// early, so callers also assert the count before they index into it.
std::vector<VideoFrame> all_frames(VideoSource& source) {
    std::vector<VideoFrame> frames;
    while (true) {
        auto frame = source.next_frame();
        EXPECT_TRUE(frame) << (frame ? "" : describe(frame.error()));
        // The outer check must come first: only a successful result may be dereferenced to see
        // whether it holds a picture or marks the end.
        if (!frame || !*frame) break;
        frames.push_back(std::move(**frame));
    }
    return frames;
}

TEST_F(VideoSourceTest, DecodesEveryPictureScaledAndSeeksBack) {
    const fs::path clip = dir / "clip.mp4";
    // 2 s at 10 pictures a second make 20 pictures, with picture 5 at 0.5 s.
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i testsrc=size=320x240:rate=10 -t 2 -pix_fmt yuv420p", clip));
    auto source = open_video_source(clip, no_size_limit);
    ASSERT_TRUE(source) << describe(source.error());
    EXPECT_NEAR((*source)->duration(), 2.0, 0.05);
    EXPECT_DOUBLE_EQ((*source)->frame_rate(), 10.0);
    EXPECT_FALSE((*source)->is_intra_only());
    auto frames = all_frames(**source);
    ASSERT_EQ(frames.size(), 20u);
    EXPECT_EQ(frames[0].image.width, 320u);
    // Three bytes a pixel and no padding at the row ends: 320 × 240 × 3 = 230400.
    EXPECT_EQ(frames[0].image.pixels.size(), 320u * 240 * 3);
    EXPECT_NEAR(frames[5].time, 0.5, 1e-6);
    // all_frames has already met the end once. Asking again must still succeed with an empty
    // optional, not turn into an error.
    auto after_end = (*source)->next_frame();
    ASSERT_TRUE(after_end);
    EXPECT_FALSE(*after_end);

    // A target before the start is accepted and leads to the first picture, here also after the
    // source has run to its end.
    ASSERT_TRUE((*source)->seek(-5));
    auto first = (*source)->next_frame();
    ASSERT_TRUE(first && *first);
    EXPECT_NEAR((*first)->time, 0.0, 1e-6);

    // The limit applies to the longer side and the shape is kept: 320x240 is halved to 160x120.
    auto small = open_video_source(clip, 160);
    ASSERT_TRUE(small);
    auto frame = (*small)->next_frame();
    ASSERT_TRUE(frame && *frame);
    EXPECT_EQ((*frame)->image.width, 160u);
    EXPECT_EQ((*frame)->image.height, 120u);
}

// Transport streams seldom start at 0: every time a source gives or takes counts from the first picture,
// as it does for QuickTime, so the first picture is at 0 and a seek reaches the picture it names.
TEST_F(VideoSourceTest, TimesCountFromTheFirstPictureWhereverTheFilesClockStarts) {
    // And 1.421333 s, as FFmpeg starts a clip whose sound it delays: pictures on whole seconds from there
    // are a hair short of them when the start is taken off in seconds.
    auto clips = std::vector(std::begin(testing::ramp_clips), std::end(testing::ramp_clips));
    // With the 1.4 s that FFmpeg's transport stream muxer adds by itself, this offset gives the
    // 1.421333 s start.
    clips.push_back({"odd_start.mts", 0.021333});
    clips.push_back({"an_hour.mts", 3600});
    for (const auto& c : clips) {
        SCOPED_TRACE(c.name);
        const fs::path clip = dir / c.name;
        ASSERT_TRUE(testing::ramp_clip(clip, c.offset, c.b_frames));
        auto source = open_video_source(clip, no_size_limit);
        ASSERT_TRUE(source) << describe(source.error());
        EXPECT_NEAR((*source)->duration(), 3.0, 0.05);
        const auto frames = all_frames(**source);
        // 3 s at 25 pictures a second: the last is picture 74, at 74 / 25 = 2.96 s.
        ASSERT_EQ(frames.size(), 75u);
        EXPECT_NEAR(frames.front().time, 0.0, 1e-6);
        EXPECT_NEAR(frames.back().time, 2.96, 1e-6);
        // Pictures 25 and 50 are due at exactly 1 s and 2 s. The comparison has no tolerance on
        // purpose: a time a hair below 1 would pass a nearness check, yet count as second 0 once
        // cut to whole seconds.
        for (const int second : {1, 2})
            EXPECT_GE(frames[std::size_t(second) * 25].time, second) << "read a second short";
        // The first key group too: with B-frames FFmpeg's search of a transport stream lands past it.
        for (const double target : {2.52, 0.0, 0.24, 0.96, 2.96}) {
            SCOPED_TRACE(target);
            ASSERT_TRUE((*source)->seek(target));
            std::optional<VideoFrame> reached;
            // A seek may land on an earlier picture, so this reads on to the target. An error ends
            // the loop as the end of the clip does, and both leave reached empty for the assertion
            // below.
            while (auto next = (*source)->next_frame()) {
                if (!*next) break;
                // 0.02 s is half the 0.04 s between pictures, which absorbs rounding without
                // taking a neighbour. For 2.52, the picture at 2.48 gives 2.50 and is passed over;
                // the one at 2.52 is taken.
                if ((**next).time + 0.02 >= target) {
                    reached = std::move(**next);
                    break;
                }
            }
            ASSERT_TRUE(reached) << "no picture from the target on";
            EXPECT_NEAR(reached->time, target, 1e-6);
            // Comparing pixels catches a right time on a wrong picture. The index is rounded, as
            // 2.52 × 25 may come out just under 63 and a plain cast would then give 62.
            EXPECT_TRUE(reached->image == frames[std::size_t(std::lround(target * 25))].image) << "another picture";
        }
    }
}

// What cameras and recorders write in transport streams: H.264 with B-frames and AC-3 or AAC sound, MPEG-2
// in groups of 12 with B-frames, from FFmpeg's 1.4 s, 10 minutes and an hour on. A seek to the start shows
// the first picture, at 0, whatever the sound; so does the same H.264 in MP4.
TEST_F(VideoSourceTest, ASeekToTheStartShowsTheFirstPictureOfWhatCamerasWrite) {
    struct Case {
        const char* name;
        const char* coding;
    };
    const Case cases[] = {
        {"h264_ac3.mts", "-c:v libx264 -preset veryfast -g 25 -pix_fmt yuv420p -c:a ac3"},
        {"h264_aac.m2ts", "-c:v libx264 -preset veryfast -g 25 -pix_fmt yuv420p -c:a aac -mpegts_m2ts_mode 1"},
        {"mpeg2.mts", "-c:v mpeg2video -g 12 -bf 2 -c:a ac3"},
        {"h264_aac.mp4", "-c:v libx264 -preset veryfast -g 25 -pix_fmt yuv420p -c:a aac"},
    };
    for (const Case& c : cases)
        for (const char* offset : {"", " -output_ts_offset 600", " -output_ts_offset 3600"}) {
            // The three offsets share one file name. The ffmpeg helper passes -y, so each round
            // overwrites the clip before it.
            const fs::path clip = dir / c.name;
            SCOPED_TRACE(c.name + std::string(offset));
            // The offset goes to the transport streams only, so the MP4 case runs three times on
            // the same arguments.
            ASSERT_TRUE(
                testing::ffmpeg("-f lavfi -i testsrc2=size=64x48:rate=25:duration=3 "
                                "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=3 " +
                                    std::string(c.coding) + (clip.extension() == ".mp4" ? "" : offset),
                                clip));
            auto source = open_video_source(clip, no_size_limit);
            ASSERT_TRUE(source) << describe(source.error());
            const auto frames = all_frames(**source);
            ASSERT_EQ(frames.size(), 75u);
            EXPECT_NEAR(frames.front().time, 0.0, 1e-6);
            // Pictures 0, 6 and 12 at 25 a second.
            for (const double target : {0.0, 0.24, 0.48}) {
                SCOPED_TRACE(target);
                ASSERT_TRUE((*source)->seek(target));
                const auto first = (*source)->next_frame();
                ASSERT_TRUE(first && *first);
                // The first picture after a seek may lie before the target, since a caller can
                // read forward to it, but not after it, since next_frame does not go back.
                EXPECT_LE((*first)->time, target + 0.02) << "past the target";
                // The picture is looked up by the time it reports, not by the target, so this
                // holds wherever the seek landed and proves that time and pixels still belong
                // together.
                EXPECT_TRUE((*first)->image == frames[std::size_t(std::lround((*first)->time * 25))].image);
            }
        }
}

TEST_F(VideoSourceTest, TurnsAPortraitClipUpright) {
    if (!testing::have_program("exiftool")) GTEST_SKIP() << "exiftool writes the display matrix";
    const fs::path clip = dir / "phone.mp4";
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i testsrc=size=192x108:rate=10 -t 0.5 -pix_fmt yuv420p", clip));
    // This changes only the rotation stored in the container; the coded pictures stay 192x108, so
    // the source itself has to turn them.
    ASSERT_TRUE(testing::run_tool("exiftool -q -overwrite_original -Rotation=90 " + testing::quoted(clip)));
    struct Case {
        std::uint32_t max_dim, width, height;
    };
    // Turned, 192x108 becomes 108x192. The limit of 48 then applies to the height: 192 / 4 = 48
    // and 108 / 4 = 27.
    for (const Case& c : {Case{no_size_limit, 108, 192}, Case{48, 27, 48}}) {
        auto source = open_video_source(clip, c.max_dim);
        ASSERT_TRUE(source);
        auto frame = (*source)->next_frame();
        ASSERT_TRUE(frame && *frame);
        EXPECT_EQ((*frame)->image.width, c.width);
        EXPECT_EQ((*frame)->image.height, c.height);
    }
}

TEST_F(VideoSourceTest, ReportsWhyAClipCannotBeOpened) {
    const fs::path wav = dir / "sound.wav";
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i sine=duration=0.2", wav));
    auto sound = open_video_source(wav, 480);
    ASSERT_FALSE(sound);
    EXPECT_EQ(describe(sound.error()), "no video stream");

    // The extension alone picks the Blackmagic route, in upper, lower or mixed case. The file has
    // to exist to get this far, and the message expected presupposes a machine where the SDK
    // library does not load.
    for (const char* name : {"clip.BRAW", "clip.Braw", "clip.braw"}) {
        testing::write_file(dir / name, "raw frames");
        auto braw = open_video_source(dir / name, 480);
        ASSERT_FALSE(braw);
        EXPECT_EQ(braw.error().kind, VideoError::Kind::Braw);
        EXPECT_EQ(describe(braw.error()), "Blackmagic RAW: the SDK library could not be loaded");
    }
    // A missing file is reported ahead of the library, which would fail to load here too.
    EXPECT_EQ(describe(open_video_source(dir / "gone.braw", 480).error()),
              "Blackmagic RAW: " + (dir / "gone.braw").string() + " not found");
    // Only a final .braw extension counts: the first name ends in .mov, and std::filesystem treats
    // .braw alone as a name without an extension. Neither file is written, hence FFmpeg's error.
    for (const char* name : {"clip.braw.mov", ".braw"}) {
        auto other = open_video_source(dir / name, 480);
        ASSERT_FALSE(other);
        EXPECT_EQ(other.error().kind, VideoError::Kind::Ffmpeg);
        EXPECT_EQ(describe(other.error()), "FFmpeg: No such file or directory");
    }
    // FFmpeg that could not be loaded says why.
    EXPECT_EQ(describe(VideoError{VideoError::Kind::Ffmpeg, 0, "libavformat.so.59: cannot open shared object file"}),
              "FFmpeg: libavformat.so.59: cannot open shared object file");
}

// Writes the size as given, without checking it against the payload, so that cases can hold sizes
// that do not fit. The type must be four characters other than zero, as it is appended as a C
// string.
std::string box(std::uint32_t size, const char* type, std::string payload = {}) {
    std::string bytes = {char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
    return bytes + type + payload;
}

// Big-endian, highest byte first, as the 64-bit size after a box type is stored.
std::string u64(std::uint64_t value) {
    std::string bytes;
    for (int shift = 56; shift >= 0; shift -= 8) bytes += char(value >> shift);
    return bytes;
}

TEST_F(VideoSourceTest, ListsTopLevelBoxes) {
    const fs::path clip = dir / "clip.mp4";
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i testsrc=size=64x48:rate=10 -t 0.3", clip));
    std::vector<std::string> types;
    for (const Mp4Box& b : top_level_boxes(clip)) types.emplace_back(b.type.data(), 4);
    EXPECT_NE(std::find(types.begin(), types.end(), "ftyp"), types.end());
    EXPECT_NE(std::find(types.begin(), types.end(), "moov"), types.end());
    EXPECT_NE(std::find(types.begin(), types.end(), "mdat"), types.end());

    struct Case {
        const char* name;
        std::string bytes;
        // Each expected box is its offset in the file, its type and its full size, header
        // included.
        std::vector<Mp4Box> expected;
    };
    std::string many;
    for (int i = 0; i < 70; ++i) many += box(8, "free");
    // A size of 1 means that a 64-bit size follows the type: 4 + 4 + 8 bytes of header and "four"
    // make 20, so the next box is at 20. In the wrapping case 8 + 0xFFFFFFFFFFFFFFF8 is 0 in 64
    // bits, which would send the reader back to the first box; the list has to stop there instead.
    // Size 0 is listed as the bytes that remain, 8 + 4 = 12.
    const Case cases[] = {
        {"size below 8", box(4, "ftyp") + std::string(8, '\0'), {}},
        {"64-bit size",
         box(1, "mdat", u64(20) + "four") + box(8, "free"),
         {{0, {'m', 'd', 'a', 't'}, 20}, {20, {'f', 'r', 'e', 'e'}, 8}}},
        {"64-bit size cut short", box(1, "mdat", "\0\0\0"), {}},
        {"size that wraps",
         box(8, "ftyp") + box(1, "mdat", u64(0xFFFFFFFFFFFFFFF8ULL)) + box(8, "free"),
         {{0, {'f', 't', 'y', 'p'}, 8}, {8, {'m', 'd', 'a', 't'}, 0xFFFFFFFFFFFFFFF8ULL}}},
        {"size 0 runs to the end",
         box(8, "ftyp") + box(0, "mdat", "abcd"),
         {{0, {'f', 't', 'y', 'p'}, 8}, {8, {'m', 'd', 'a', 't'}, 12}}},
        {"unprintable type", box(8, "ftyp") + box(8, "\x01xyz"), {{0, {'f', 't', 'y', 'p'}, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::write_file(dir / "boxes.mp4", c.bytes);
        EXPECT_EQ(top_level_boxes(dir / "boxes.mp4"), c.expected);
    }
    testing::write_file(dir / "many.mp4", many);
    // 70 boxes are written and the list stops at 64, which bounds the work on a file full of tiny
    // boxes.
    EXPECT_EQ(top_level_boxes(dir / "many.mp4").size(), 64u);
    EXPECT_TRUE(top_level_boxes(dir / "missing.mp4").empty());
}

}  // namespace
}  // namespace reelwarden::media
