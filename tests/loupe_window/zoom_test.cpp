/*
 * Checks the pieces behind the loupe's full-size view: the overlay that marks clipped pixels, the
 * test whether a picture is clearly smaller than the photo, and the job that decodes a still from
 * a set of files. The first two work on plain numbers and bytes; the rendering tests have ffmpeg
 * write JPEGs and compare the decoded sizes.
 */
#include "loupe_window/zoom.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "support/media_fixtures.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace reelwarden::loupe_window {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

// One pixel in, one RGBA value out: width 1, height 1 and a row of 3 bytes.
Rgba overlay_pixel(std::array<std::uint8_t, 3> rgb, bool shadows) {
    const auto overlay = clipping_overlay_job(rgb, 1, 1, 3, shadows);
    return {overlay[0], overlay[1], overlay[2], overlay[3]};
}

TEST(ClippingOverlay, MarksClippedPixelsByTheMode) {
    struct Case {
        std::array<std::uint8_t, 3> rgb;
        bool shadows;
        Rgba expected;
    };
    // Highlights need one channel at 254 or more, shadows all three at 2 or less, so {0, 0, 3}
    // stays clear. Each mode ignores what the other would mark.
    const Rgba red{255, 0, 0, 220}, blue{0, 110, 255, 220}, clear{0, 0, 0, 0};
    for (const Case& c :
         {Case{{254, 0, 0}, false, red}, Case{{0, 0, 255}, false, red}, Case{{253, 253, 253}, false, clear},
          Case{{2, 2, 2}, true, blue}, Case{{0, 0, 3}, true, clear}, Case{{0, 0, 0}, false, clear},
          Case{{255, 255, 255}, true, clear}}) {
        SCOPED_TRACE(::testing::Message()
                     << int(c.rgb[0]) << "," << int(c.rgb[1]) << "," << int(c.rgb[2]) << " shadows " << c.shadows);
        EXPECT_EQ(overlay_pixel(c.rgb, c.shadows), c.expected);
    }
}

TEST(ClippingOverlay, FollowsPaddedRowsAndStopsAtAShortPicture) {
    // Two rows of two pixels, each row padded to 8 bytes as Qt aligns them.
    const std::vector<std::uint8_t> padded = {255, 0, 0, 9, 9, 9, 0, 0, /* */ 9, 9, 9, 0, 255, 0, 0, 0};
    // The second row starts at byte 8. Read as rows of 6 bytes, pixel (1, 1) would be 9, 9, 0 and
    // stay unmarked.
    const auto overlay = clipping_overlay_job(padded, 2, 2, 8, false);
    ASSERT_EQ(overlay.size(), 16u);
    EXPECT_EQ(overlay[3], 220);   // (0, 0)
    EXPECT_EQ(overlay[7], 0);     // (1, 0)
    EXPECT_EQ(overlay[11], 0);    // (0, 1)
    EXPECT_EQ(overlay[15], 220);  // (1, 1)
    // Data for one pixel of four: the overlay keeps its full 16 bytes, and pixels without data
    // stay transparent.
    const std::vector<std::uint8_t> short_picture = {255, 255, 255};
    const auto rest = clipping_overlay_job(short_picture, 2, 2, 6, false);
    ASSERT_EQ(rest.size(), 16u);
    EXPECT_EQ(rest[3], 220);
    for (std::size_t i = 4; i < rest.size(); ++i) EXPECT_EQ(rest[i], 0) << i;
}

TEST(ZoomMark, OnlyAClearlySmallerPictureIsReduced) {
    struct Case {
        const char* name;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> photo;
        std::uint32_t width, height;
        bool reduced;
    };
    // Exactly 90 %, 5400 of 6000, does not count as reduced; 5399 falls one pixel short and does.
    // Without a usable photo size the answer is false.
    for (const Case& c :
         {Case{"embedded preview of a 6000 × 4000 raw", std::pair{6000u, 4000u}, 1616, 1080, true},
          Case{"the JPEG of the pair at 90 %", std::pair{6000u, 4000u}, 5400, 3600, false},
          Case{"just under 90 %", std::pair{4000u, 6000u}, 3600, 5399, true},
          Case{"unknown size", std::nullopt, 16, 16, false}, Case{"zero size", std::pair{0u, 0u}, 16, 16, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zoom_is_reduced(c.photo, c.width, c.height), c.reduced);
    }
}

class ZoomRender : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on files that were
    // not made. pair.cr2 holds plain text, so a picture for the pair has to come from its JPEG.
    void SetUp() override {
        ASSERT_TRUE(testing::ffmpeg("-f lavfi -i testsrc=size=640x480 -frames:v 1", dir.path() / "pair.jpg"))
            << "ffmpeg could not make the JPEG";
        ASSERT_TRUE(testing::ffmpeg("-f lavfi -i testsrc=size=320x200 -frames:v 1", dir.path() / "alone.jpg"));
        testing::write_file(dir.path() / "pair.cr2", "not a raw photo");
    }
    testing::TempDir dir;
};

TEST_F(ZoomRender, TheJpegOfAPairIsDecodedWhole) {
    ZoomJob job;
    job.files = {dir.path() / "pair.cr2", dir.path() / "pair.xmp", dir.path() / "pair.jpg"};
    const auto still = zoom_render_job(job);
    ASSERT_TRUE(still);
    EXPECT_EQ(still->width, 640u);
    EXPECT_EQ(still->height, 480u);
}

TEST_F(ZoomRender, AJpegAloneIsItsOwnStillAndTurnedUpright) {
    ZoomJob job;
    job.files = {dir.path() / "alone.jpg"};
    // EXIF orientation 6 is a quarter turn, so 320 x 200 comes out as 200 x 320.
    job.orientation = 6;
    const auto still = zoom_render_job(job);
    ASSERT_TRUE(still);
    EXPECT_EQ(still->width, 200u);
    EXPECT_EQ(still->height, 320u);
}

TEST_F(ZoomRender, FailuresAreLoggedAndGiveNothing) {
    // Set up before the jobs run so that both warnings are caught: one for a job without files,
    // one for a file that does not exist.
    testing::LogCapture log("reelwarden::app::zoom");
    EXPECT_EQ(zoom_render_job(ZoomJob{}), std::nullopt);
    ZoomJob missing;
    missing.files = {dir.path() / "gone.jpg"};
    EXPECT_EQ(zoom_render_job(missing), std::nullopt);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) EXPECT_TRUE(line.starts_with("warning: full-size image failed: ")) << line;
}

}  // namespace
}  // namespace reelwarden::loupe_window
