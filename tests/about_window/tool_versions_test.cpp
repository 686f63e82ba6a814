/*
 * Checks what the about window says about ExifTool and FFmpeg: version, location and licence. The
 * ExifTool texts are read from a cell that may still be empty, be marked unavailable or hold a
 * running pool, and each state needs a text. The FFmpeg texts come from the library itself or, in
 * the tests, from strings passed in.
 */
#include "about_window/tool_versions.h"

#include <gtest/gtest.h>

#include "exiftool/exiftool.h"
#include "support/real_exiftool.h"

namespace reelwarden::about_window {
namespace {

TEST(ExifToolVersionText, DashWhileTheCellIsEmpty) {
    exiftool::ExifToolCell starting;
    EXPECT_EQ(exiftool_version_text(starting), "\u2013");
    exiftool::ExifToolCell unavailable;
    // Unavailable reads the same as not yet started here; only the place text tells the two apart.
    unavailable.mark_unavailable();
    EXPECT_EQ(exiftool_version_text(unavailable), "\u2013");
}

using ExifToolVersionOfRunningPool = testing::RealExifTool;

// The version comes from the pool's start: asking it sends ExifTool no command.
TEST_F(ExifToolVersionOfRunningPool, ShowsTheStartedVersionWithoutACommand) {
    exiftool::ExifToolCell cell;
    ASSERT_TRUE(cell.set(pool));
    // Taken before the text is asked for and compared before pool->version() is called, so that
    // call can't blur the result.
    const auto commands = pool->last_command_number();
    const std::string text = exiftool_version_text(cell);
    EXPECT_EQ(pool->last_command_number(), commands);
    const auto asked = pool->version();
    ASSERT_TRUE(asked);
    EXPECT_EQ(text, *asked);
    EXPECT_FALSE(text.empty());
}

TEST(FfmpegVersionText, InvalidBytesBecomeReplacementCharacters) {
    struct Case {
        const char* info;
        std::string_view expected;
    };
    // Each invalid byte becomes one U+FFFD and the valid bytes around it stay: in "\xC3(" the lead
    // byte lacks its continuation, yet the bracket survives. Null and empty both give the dash.
    for (const Case& c : {Case{"5.1.8-0+deb12u1", "5.1.8-0+deb12u1"}, Case{"5.1\xFF-x", "5.1\uFFFD-x"},
                          Case{"\xC3(", "\uFFFD("}, Case{"", "\u2013"}, Case{nullptr, "\u2013"}}) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ffmpeg_version_text(c.info), c.expected);
    }
    // The version of the loaded library varies by machine, so only its presence is checked.
    EXPECT_NE(ffmpeg_version_text(), "\u2013");
}

// A tool is bundled only when it lies in the program's own folder.
TEST(ToolPlace, BundledOnlyInTheProgramsFolder) {
    struct Case {
        const char* file;
        const char* program;
        std::string expected;
    };
    // Folders are compared by component: "/opt/rw2" begins with the text "/opt/rw" but is another
    // folder.
    for (const Case& c :
         {Case{"/opt/rw/exiftool/exiftool", "/opt/rw/reelwarden", "Bundled, /opt/rw/exiftool/exiftool"},
          Case{"/usr/bin/exiftool", "/opt/rw/reelwarden", "The system's, /usr/bin/exiftool"},
          Case{"/opt/rw2/exiftool", "/opt/rw/reelwarden", "The system's, /opt/rw2/exiftool"},
          Case{"/usr/lib/x86_64-linux-gnu", "/usr/bin/reelwarden", "The system's, /usr/lib/x86_64-linux-gnu"}}) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(place_text(c.file, std::filesystem::path(c.program)), c.expected);
    }
    // When the program's own path is unknown, nothing can count as bundled.
    EXPECT_EQ(place_text("/usr/bin/exiftool", std::nullopt), "The system's, /usr/bin/exiftool");
    exiftool::ExifToolCell starting;
    EXPECT_EQ(exiftool_place_text(starting), "Starting\u2026");
    starting.mark_unavailable();
    EXPECT_EQ(exiftool_place_text(starting), "Not found");
    // This build loads the system's FFmpeg.
    EXPECT_TRUE(ffmpeg_place_text().starts_with("The system's, /")) << ffmpeg_place_text();
}

TEST(FfmpegLicence, GplBuildsAreTold) {
    EXPECT_TRUE(ffmpeg_is_gpl("GPL version 2 or later"));
    // "LGPL" contains "GPL", so a plain substring search would get the last case wrong.
    EXPECT_TRUE(ffmpeg_is_gpl("GPL version 3 or later"));
    EXPECT_FALSE(ffmpeg_is_gpl("LGPL version 2.1 or later"));
}

}  // namespace
}  // namespace reelwarden::about_window
