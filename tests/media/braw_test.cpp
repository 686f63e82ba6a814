/*
 * Runs the Blackmagic RAW source and the clip information job against a fake SDK, which returns a
 * chosen result at each step and records jobs, releases, scales and callback threads. A test sets
 * the fake's clip or steps, opens a source through the fake's entry, reads frames, and then checks
 * that what was made has been released. Tables of failures use a fresh fake for each case, so that
 * counts and release lists start empty. The last test uses no fake and shows what happens when the
 * vendor's library cannot be loaded.
 */
#include "media/braw.h"

#include <gtest/gtest.h>

#include "support/fake_braw.h"
#include "support/media_fixtures.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace reelwarden::media {
namespace {

namespace sdk = braw_sdk;
// The top bit is set, so as a signed code this is negative; the error texts print it as eight hex
// digits.
constexpr sdk::Result e_fail = sdk::Result(0x80004005);

class BrawTest : public ::testing::Test {
protected:
    // The file has to exist because opening checks the path before it turns to the SDK; its
    // content is never parsed.
    void SetUp() override { testing::write_file(clip, "a stand-in: the fake SDK does not read it"); }
    std::expected<std::unique_ptr<BrawSource>, std::string> open(std::uint32_t max_dim = 1920) {
        return BrawSource::open(clip, max_dim, fake.entry());
    }
    // Every job made was released once, whatever happened.
    void expect_jobs_released() { EXPECT_EQ(fake.jobs_made.load(), fake.jobs_released.load()); }

    // Declared before the clip path, whose initializer uses it; members are built in this order.
    testing::TempDir dir;
    fs::path clip = dir.path() / "A001_0101.braw";
    testing::FakeBraw fake;
};

// Worked example: 6144 wide at 1920 needs 1440. An eighth gives 768, too narrow; a quarter gives
// 1536, which is enough. At 480 the need is 360, so an eighth will do.
TEST(BrawScale, TheCoarsestScaleAtLeastThreeQuartersAsWide) {
    struct Case {
        std::uint32_t width, max_dim, scale;
    };
    // With a limit of 0 the picture must still keep a pixel: 8 / 8 = 1 allows an eighth, 7 / 8
    // rounds to 0 and falls back to a quarter. A width of 0 fits no reduced scale and gives full.
    for (const Case& c : {Case{6144, 480, sdk::scale_eighth}, Case{6144, 1920, sdk::scale_quarter},
                          Case{6144, 4294967295u, sdk::scale_full}, Case{4096, 1920, sdk::scale_half},
                          Case{8, 0, sdk::scale_eighth}, Case{7, 0, sdk::scale_quarter}, Case{0, 480, sdk::scale_full},
                          Case{1920, 1440, sdk::scale_full} /* half would be 960 < 1080 */}) {
        SCOPED_TRACE(::testing::Message() << c.width << " at " << c.max_dim);
        EXPECT_EQ(braw_resolution_scale(c.width, c.max_dim), c.scale);
    }
}

TEST_F(BrawTest, FramesAreDecodedAtTheScaleOnTheSdksThreads) {
    auto source = open(480);
    ASSERT_TRUE(source) << source.error();
    EXPECT_EQ((*source)->scale(), sdk::scale_eighth);
    EXPECT_EQ(fake.opened_path(), std::u16string(clip.u16string()));
    // 48 frames at 24 a second.
    EXPECT_DOUBLE_EQ((*source)->duration(), 2.0);
    EXPECT_DOUBLE_EQ((*source)->frame_rate(), 24.0);
    EXPECT_TRUE((*source)->is_intra_only());
    // 0.5 s at 24 frames a second is frame 12, the index expected in the third byte of the pixel
    // below.
    ASSERT_TRUE((*source)->seek(0.5));
    auto frame = (*source)->next_frame();
    ASSERT_TRUE(frame && *frame) << describe(frame.error());
    EXPECT_DOUBLE_EQ((*frame)->time, 0.5);
    EXPECT_EQ((*frame)->image.width, 768u);
    EXPECT_EQ((*frame)->image.height, 405u);
    // RGBA (x, y, index, 255) becomes RGB (x, y, index).
    const auto& pixels = (*frame)->image.pixels;
    // Byte offset of the pixel at x 5, y 3 in tightly packed RGB rows: (3 * 768 + 5) * 3 = 6927.
    const std::size_t at = (std::size_t{3} * 768 + 5) * 3;
    EXPECT_EQ((std::vector<std::uint8_t>(pixels.begin() + at, pixels.begin() + at + 3)),
              (std::vector<std::uint8_t>{5, 3, 12}));
    auto next = (*source)->next_frame();
    ASSERT_TRUE(next && *next);
    EXPECT_DOUBLE_EQ((*next)->time, 13 / 24.0);
    // One entry for each of the two decoded frames: the scale is set on every frame, not once for
    // the clip.
    EXPECT_EQ(fake.scales_set(), (std::vector<std::uint32_t>{sdk::scale_eighth, sdk::scale_eighth}));
    EXPECT_FALSE(fake.callback_threads().contains(std::this_thread::get_id()));
    // Without this the check above would also pass if no callback had run.
    EXPECT_FALSE(fake.callback_threads().empty());
    // Destroying the source is what releases the clip, codec and factory, so the checks below have
    // to follow it.
    source->reset();
    expect_jobs_released();
    // The reverse of the order in which they were made.
    EXPECT_EQ(fake.releases(), (std::vector<std::string>{"clip", "codec", "factory"}));
}

TEST_F(BrawTest, OpeningFailuresNameTheStepAndReleaseWhatWasMade) {
    struct Case {
        const char* name;
        // Points at the field of the fake's steps that is to fail, so one loop can cover different
        // steps.
        sdk::Result testing::FakeBrawSteps::*step;
        std::string text;
        // Only what existed when the step failed, newest first: with no codec made, just the
        // factory is released.
        std::vector<std::string> releases;
    };
    const std::vector<Case> cases = {
        {"codec", &testing::FakeBrawSteps::create_codec, "creating the codec failed (0x80004005)", {"factory"}},
        {"clip", &testing::FakeBrawSteps::open_clip, "opening the clip failed (0x80004005)", {"codec", "factory"}},
        {"callback",
         &testing::FakeBrawSteps::set_callback,
         "setting the callback failed (0x80004005)",
         {"clip", "codec", "factory"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::FakeBraw failing;
        failing.steps.*c.step = e_fail;
        auto source = BrawSource::open(clip, 1920, failing.entry());
        ASSERT_FALSE(source);
        EXPECT_EQ(source.error(), c.text);
        EXPECT_EQ(failing.releases(), c.releases);
    }
    // The error from opening is bare text; the vendor's name is put in front by describe.
    EXPECT_EQ(describe(VideoError{VideoError::Kind::Braw, 0, cases[1].text}),
              "Blackmagic RAW: opening the clip failed (0x80004005)");
}

TEST_F(BrawTest, AMissingFileOrAFolderIsNotFoundWithoutTheSdk) {
    // The second path exists but is a folder, so testing for existence alone would not be enough.
    for (const fs::path& path : {dir.path() / "gone.braw", dir.path()}) {
        auto source = BrawSource::open(path, 480, fake.entry());
        ASSERT_FALSE(source);
        EXPECT_EQ(source.error(), path.string() + " not found");
    }
    EXPECT_EQ(fake.factories_made.load(), 0);
    // A null entry is reported as a library that did not load. The clip exists here, so the path
    // check is passed first.
    EXPECT_EQ(BrawSource::open(clip, 480, nullptr).error(), "the SDK library could not be loaded");
}

TEST_F(BrawTest, ReadFailuresNameTheStepAndTheSameFrameIsTriedAgain) {
    struct Case {
        const char* name;
        sdk::Result testing::FakeBrawSteps::*step;
        sdk::Result code;
        std::string text;
    };
    // Listed in the order a frame goes through them: the read job is made, submitted and answered,
    // then the decode job likewise. The code -2 shows that negative results print as 32 bits:
    // 0xfffffffe.
    const std::vector<Case> cases = {
        {"read job", &testing::FakeBrawSteps::create_read_job, e_fail, "creating the read job failed (0x80004005)"},
        {"read submit", &testing::FakeBrawSteps::submit_read, sdk::Result(0x8000FFFF),
         "submitting the read job failed (0x8000ffff)"},
        {"read result", &testing::FakeBrawSteps::read_result, e_fail, "reading the frame failed (0x80004005)"},
        {"decode job", &testing::FakeBrawSteps::create_decode_job, -2, "creating the decode job failed (0xfffffffe)"},
        {"decode submit", &testing::FakeBrawSteps::submit_decode, e_fail,
         "submitting the decode job failed (0x80004005)"},
        {"decoding", &testing::FakeBrawSteps::process_result, e_fail, "decoding the frame failed (0x80004005)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::FakeBraw failing;
        failing.clip.frame_count = 3;
        {
            auto source = BrawSource::open(clip, 1920, failing.entry());
            ASSERT_TRUE(source);
            // Set only after opening has succeeded, so the failure falls in next_frame.
            failing.steps.*c.step = c.code;
            auto frame = (*source)->next_frame();
            ASSERT_FALSE(frame);
            EXPECT_EQ(describe(frame.error()), "Blackmagic RAW: " + c.text);
            // The same source goes on after the step recovers. Its position may advance only on
            // success, so the next picture is again the one at time 0.
            failing.steps.*c.step = sdk::ok;
            auto again = (*source)->next_frame();
            ASSERT_TRUE(again && *again);
            EXPECT_EQ((*again)->time, 0) << "the failed frame is read again";
        }
        // Counted after the inner scope has destroyed the source. A job whose submission failed
        // has to be released too.
        EXPECT_EQ(failing.jobs_made.load(), failing.jobs_released.load());
    }
}

TEST_F(BrawTest, AShortDecodedImageIsAFailure) {
    fake.steps.short_image = true;
    auto source = open();
    ASSERT_TRUE(source);
    auto frame = (*source)->next_frame();
    ASSERT_FALSE(frame);
    // The code is -1 printed as 32 bits.
    EXPECT_EQ(describe(frame.error()), "Blackmagic RAW: reading the decoded image failed (0xffffffff)");
}

TEST_F(BrawTest, SeeksAreClampedToTheClip) {
    struct Case {
        const char* name;
        std::uint64_t frames;
        float rate;
        double seek;
        std::optional<double> time;  // of the next frame; none at the end
    };
    // 99 s at 24 a second would be frame 2376 and is held to the last one, 47. NaN has to be
    // caught before it is turned into a frame number, as that conversion is undefined. With no
    // frame rate the time must be 0, not a division by zero.
    for (const Case& c :
         {Case{"before the start", 48, 24, -1, 0.0}, Case{"beyond the end: the last frame", 48, 24, 99, 47 / 24.0},
          Case{"not a number", 48, 24, std::nan(""), 0.0}, Case{"no frames", 0, 24, 1, std::nullopt},
          Case{"no frame rate: every frame at 0", 48, 0, 1, 0.0}}) {
        SCOPED_TRACE(c.name);
        testing::FakeBraw backend;
        backend.clip.frame_count = c.frames;
        backend.clip.frame_rate = c.rate;
        backend.clip.width = 64;
        backend.clip.height = 32;
        auto source = BrawSource::open(clip, 1920, backend.entry());
        ASSERT_TRUE(source);
        ASSERT_TRUE((*source)->seek(c.seek));
        auto frame = (*source)->next_frame();
        // A clip without frames gives a successful, empty answer: the end is not an error.
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->has_value(), c.time.has_value());
        if (c.time && *frame) {
            EXPECT_DOUBLE_EQ((*frame)->time, *c.time);
        }
    }
    testing::FakeBraw backend;
    backend.clip.width = 64;
    auto source = BrawSource::open(clip, 1920, backend.entry());
    ASSERT_TRUE((*source)->seek(99));
    ASSERT_TRUE((*source)->next_frame());
    // Equal only for a successful result that holds no frame; an error would not compare equal.
    EXPECT_EQ((*source)->next_frame(), std::nullopt) << "after the last frame, the end";
    testing::FakeBraw still;
    still.clip.frame_rate = 0;
    // Without a frame rate the duration is 0 rather than infinite.
    EXPECT_EQ((*BrawSource::open(clip, 1920, still.entry()))->duration(), 0);
}

TEST_F(BrawTest, MetadataValuesAreTypedByTheirVariant) {
    // The unsigned values lie beyond the signed range of their own width, such as 60000 above
    // 32767, so reading them as signed would turn them negative. The character 0xD800 is half of a
    // surrogate pair and has no valid UTF-8 form.
    fake.clip.metadata = {{"i2", std::int16_t(-5)},
                          {"i4", std::int32_t(-70000)},
                          {"ui1", std::uint8_t(200)},
                          {"ui2", std::uint16_t(60000)},
                          {"ui4", std::uint32_t(4000000000u)},
                          {"r4", 1.5f},
                          {"r8", 2.25},
                          {"text", std::u16string(u"f/2.8")},
                          {"bad", std::u16string(1, char16_t(0xD800))},
                          {"date", sdk::OtherType{}},
                          {"blank", std::u16string(u"  \t ")}};
    testing::FakeBraw::Frame frame(fake);
    struct Case {
        const char* key;
        BrawMetadata value;
    };
    // Integers of every width widen to 64 bits and floats to double. An absent key, a type without
    // a mapping and text that cannot be converted all give the same empty value.
    for (const Case& c :
         {Case{"i2", std::int64_t(-5)}, Case{"i4", std::int64_t(-70000)}, Case{"ui1", std::int64_t(200)},
          Case{"ui2", std::int64_t(60000)}, Case{"ui4", std::int64_t(4000000000)}, Case{"r4", 1.5}, Case{"r8", 2.25},
          Case{"text", std::string("f/2.8")}, Case{"bad", std::monostate{}}, Case{"date", std::monostate{}},
          Case{"missing", std::monostate{}}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(braw_metadata_value(frame, c.key), c.value);
    }
    EXPECT_EQ(braw_metadata_text(frame, "text"), "f/2.8");
    EXPECT_EQ(braw_metadata_text(frame, "blank"), std::nullopt);
    // A number is not turned into text, and text of blanks alone counts as none.
    EXPECT_EQ(braw_metadata_text(frame, "r8"), std::nullopt);
}

TEST_F(BrawTest, ClipInformationOfTheFirstFrame) {
    fake.clip.metadata = {{"white_balance_kelvin", 5600.5},
                          {"white_balance_tint", std::int16_t(-3)},
                          {"iso", std::uint32_t(800)},
                          {"shutter_value", std::u16string(u" 180° ")},
                          {"aperture", std::u16string(u"f/4")}};
    auto info = braw_clip_info_job(clip, fake.entry());
    ASSERT_TRUE(info) << describe(info.error());
    // The kelvin value 5600.5 is rounded to 5601, and the blanks around the shutter text are
    // trimmed. The third field stays empty because no metadata was set for it.
    const BrawClipInfo expected{"180°", "f/4", std::nullopt, 800, std::pair{5601, -3}};
    EXPECT_EQ(*info, expected);
    EXPECT_EQ(fake.releases(), (std::vector<std::string>{"clip", "codec", "factory"})) << "released before the answer";
    expect_jobs_released();
    EXPECT_TRUE(fake.scales_set().empty()) << "nothing was decoded";
}

TEST_F(BrawTest, ClipInformationLeavesOutZeroesAndBlanks) {
    // A kelvin of 0 means no white balance at all, so the tint of 9 is dropped along with it.
    fake.clip.metadata = {{"white_balance_kelvin", std::int32_t(0)},
                          {"white_balance_tint", std::int32_t(9)},
                          {"iso", 0.0},
                          {"shutter_value", std::u16string(u"   ")}};
    auto info = braw_clip_info_job(clip, fake.entry());
    ASSERT_TRUE(info);
    EXPECT_EQ(*info, BrawClipInfo{});
    const auto keys = fake.keys_read();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "white_balance_tint"), 0) << "no kelvin: the tint is not read";
}

TEST_F(BrawTest, ClipInformationOnlyForBrawClips) {
    const fs::path mov = dir.path() / "clip.mov";
    testing::write_file(mov, "x");
    auto info = braw_clip_info_job(mov, fake.entry());
    ASSERT_FALSE(info);
    EXPECT_EQ(describe(info.error()), "Blackmagic RAW: " + mov.string() + " is not a BRAW clip");
    // The extension is matched without regard to case.
    const fs::path upper = dir.path() / "clip.BRAW";
    testing::write_file(upper, "x");
    EXPECT_TRUE(braw_clip_info_job(upper, fake.entry()));
    fake.steps.read_result = e_fail;
    EXPECT_EQ(describe(braw_clip_info_job(upper, fake.entry()).error()),
              "Blackmagic RAW: reading the frame failed (0x80004005)");
}

// Without the vendor's library every .braw fails, and FFmpeg is never tried: this one is a real clip.
TEST_F(BrawTest, WithoutTheLibraryFFmpegIsNeverTried) {
    const fs::path real = dir.path() / "real.BRAW";
    // The format is named because ffmpeg cannot derive one from this extension. FFmpeg could read
    // the file, so the failure below shows that there is no fallback.
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i testsrc=size=64x48:rate=10 -t 0.3 -f mp4", real)) << "ffmpeg made no clip";
    auto source = open_video_source(real, 480);
    ASSERT_FALSE(source);
    EXPECT_EQ(describe(source.error()), "Blackmagic RAW: the SDK library could not be loaded");
    // Called without an entry, so the job looks for the real library itself.
    EXPECT_EQ(describe(braw_clip_info_job(real).error()), "Blackmagic RAW: the SDK library could not be loaded");
}

}  // namespace
}  // namespace reelwarden::media
