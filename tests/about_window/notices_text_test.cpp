/*
 * Fixes the exact bytes of the exported notices text, then checks how that text reaches the disk.
 * Building is a pure step from entries and notices to one string; writing goes through a temporary
 * file beside the target, so the target holds either the old content or the new.
 */
#include "about_window/notices_text.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace reelwarden::about_window {
namespace {

// The line above and below each section heading: 78 equals signs and the line break.
const std::string rule = std::string(78, '=') + "\n";

TEST(NoticesText, IsByteExact) {
    // The inputs carry the awkward cases: a CRLF inside a text, blanks and breaks at its end, and
    // a second text of the same licence that no component uses.
    const LicenceNotices notices{
        .licences = {Licence{
                         .id = "MIT",
                         .name = "MIT License",
                         .texts = {LicenceText{"Copyright a\r\nPermission  \n\n", {"fmtlib 9.1.0", "spdlog 1.10.0"}},
                                   LicenceText{"second", {}}}},
                     Licence{
                         .id = "Zlib", .name = "zlib License", .texts = {LicenceText{"zlib text", {"zlib 1.2.13"}}}}},
        .toolkit_components = {"qt 6.4.2", "qt6-base 6.4.2+dfsg"},
    };
    // The ComponentLicence entry's text must not appear in the output, because the library section
    // is built from the notices. Of the two Toolkit entries, only "qt" is followed by the package
    // list.
    const std::vector<LicenceEntry> entries = {
        LicenceEntry{.kind = LicenceEntryKind::Application,
                     .id = "app",
                     .name = "Reelwarden 1.4.0",
                     .licence = "MIT",
                     .text = "app text\n\n"},
        LicenceEntry{.kind = LicenceEntryKind::Toolkit,
                     .id = "qt",
                     .name = "Qt 6.4.2",
                     .licence = "LGPL-3.0-only",
                     .text = "qt text \t"},
        LicenceEntry{.kind = LicenceEntryKind::Toolkit, .id = "other", .name = "Other", .licence = "X", .text = "o"},
        LicenceEntry{.kind = LicenceEntryKind::ComponentLicence, .id = "licence:MIT", .name = "MIT", .text = "never"},
    };
    // Each text loses its trailing white space and then gets one blank line, so "app text\n\n" and
    // "o" end alike. The CRLF inside the MIT text stays. Both MIT texts repeat the heading, and
    // the one without components keeps an empty "Used by: " line.
    const std::string expected =
        rule + "Reelwarden 1.4.0 \u2014 MIT\n" + rule + "\napp text\n\n" + rule + "Qt 6.4.2 \u2014 LGPL-3.0-only\n" +
        rule + "\nqt text\n\nQt packages: qt 6.4.2, qt6-base 6.4.2+dfsg\n\n" + rule + "Other \u2014 X\n" + rule +
        "\no\n\n" + rule + "C and C++ libraries\n" + rule + "\n" +
        "--- MIT License (MIT) ---\nUsed by: fmtlib 9.1.0, spdlog 1.10.0\n\nCopyright a\r\nPermission\n\n" +
        "--- MIT License (MIT) ---\nUsed by: \n\nsecond\n\n" +
        "--- zlib License (Zlib) ---\nUsed by: zlib 1.2.13\n\nzlib text\n\n";
    EXPECT_EQ(build_notices_text(entries, notices), expected);
}

TEST(NoticesFile, ReplacesTheFileWhole) {
    const testing::TempDir dir;
    const auto file = dir.path() / "notices.txt";
    // The old content is longer than the new on purpose: overwriting without truncating would
    // leave "new and longer content".
    testing::write_file(file, "old and longer content");
    ASSERT_TRUE(write_notices_file(file, "new"));
    EXPECT_EQ(testing::read_file(file), "new");
    // A successful write leaves no temporary file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "notices.txt.tmp"));
}

// A failed write keeps the old file: here the temporary name is taken by a folder.
TEST(NoticesFile, AFailureKeepsTheOldFile) {
    const testing::TempDir dir;
    const auto file = dir.path() / "notices.txt";
    testing::write_file(file, "old");
    // A folder can't be opened as a file for writing, so the write fails before the target is
    // touched.
    std::filesystem::create_directory(dir.path() / "notices.txt.tmp");
    const auto written = write_notices_file(file, "new");
    // Asserted, not just expected, because the next line reads the error, which only a failed
    // result holds.
    ASSERT_FALSE(written);
    EXPECT_FALSE(written.error().empty());
    EXPECT_EQ(testing::read_file(file), "old");
}

}  // namespace
}  // namespace reelwarden::about_window
