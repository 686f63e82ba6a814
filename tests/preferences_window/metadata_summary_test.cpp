/*
 * Checks the short texts that sum up metadata settings: how many template fields are filled, how
 * many recent values are kept, and a long tool path cut in the middle. Blank texts and empty lists
 * count as nothing, and the wording follows singular and plural.
 */
#include "preferences_window/metadata_summary.h"

#include <gtest/gtest.h>

#include <string>

namespace reelwarden::preferences_window {
namespace {

TEST(MetadataSummary, CountsOnlyTheTemplatesOwnFieldsWithText) {
    using Fields = std::map<std::string, std::string>;
    struct Case {
        Fields fields;
        std::string expected;
    };
    // Unknown names such as "other" and "job" are not counted, nor is blank text. In the last case
    // creator and url count, while the empty email does not, which makes 2.
    for (const Case& c : {Case{{}, "No fields set"}, Case{{{"creator", "  "}, {"other", "x"}}, "No fields set"},
                          Case{{{"creator", "Ana"}}, "1 field set"},
                          Case{{{"creator", "Ana"}, {"url", " u "}, {"email", ""}, {"job", "x"}}, "2 fields set"}}) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(template_fields_summary(c.fields), c.expected);
    }
}

TEST(MetadataSummary, RecentValuesCountValuesAndFieldsWithValues) {
    EXPECT_EQ(recent_values_summary({}), (RecentValuesSummary{false, "No recent values"}));
    EXPECT_EQ(recent_values_summary({{"city", {}}}), (RecentValuesSummary{false, "No recent values"}));
    EXPECT_EQ(recent_values_summary({{"city", {"Oslo"}}, {"empty", {}}}),
              (RecentValuesSummary{true, "1 recent value"}));
    // Two cities and one scene make 3 values; "empty" has none, so it is not among the 2 fields. A
    // single value leaves out the "across" part.
    EXPECT_EQ(recent_values_summary({{"city", {"Oslo", "Rome"}}, {"scene", {"12A"}}, {"empty", {}}}),
              (RecentValuesSummary{true, "3 recent values across 2 fields"}));
    EXPECT_EQ(recent_values_summary({{"city", {"Oslo", "Rome"}}}),
              (RecentValuesSummary{true, "2 recent values across 1 field"}));
}

TEST(MetadataSummary, LongPathsAreShortenedInTheMiddle) {
    // 17 + 37 + 6 characters make exactly 60, the longest path that is shown whole regardless of
    // its parts.
    const std::string sixty = "/usr/local/share/" + std::string(37, 'a') + "/exift";
    ASSERT_EQ(sixty.size(), 60u);
    // One character over the limit, but the root, two folders and the file name are the parts that
    // are kept anyway, so there is nothing to replace.
    const std::string four_parts = "/" + std::string(30, 'b') + "/" + std::string(20, 'c') + "/exiftool";
    ASSERT_EQ(four_parts.size(), 61u);
    const std::string backslashes = R"(C:\Program Files\Tools\Vendor\Perl\site\lib\Image\exiftool-long-name.exe)";
    struct Case {
        std::string path, expected;
    };
    // The cut keeps the root or drive, two folders and the file name, with the path's own
    // separator. The last path has 69 characters and still stays whole, as a cut after "Work"
    // would hide the .app folder.
    for (const Case& c : {
             Case{sixty, sixty},
             Case{four_parts, four_parts},
             Case{"/opt/photo/tools/vendor/exiftool/lib/perl5/site/Image-ExifTool-12.57/exiftool",
                  "/opt/photo/…/exiftool"},
             Case{backslashes, R"(C:\Program Files\Tools\…\exiftool-long-name.exe)"},
             Case{"/Applications/Reelwarden Media Tool.app/Contents/Resources/exiftool/exiftool",
                  "/Applications/Reelwarden Media Tool.app/…/exiftool"},
             Case{"/Volumes/Work/Some Very Long Folder Name Here/Reelwarden.app/exiftool",
                  "/Volumes/Work/Some Very Long Folder Name Here/Reelwarden.app/exiftool"},
         }) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(shortened_path_text(c.path), c.expected);
    }
}

TEST(MetadataSummary, LengthIsCountedInCharacters) {
    // 60 characters, more than 60 bytes: whole.
    const std::string path = "/a/b/c/d/" + std::string(46, 'x') + "\u00E9\u00E9\u00E9\u00E9\u00E9";
    // 9 + 46 + 5 characters take 65 bytes, as each é has two. A limit on bytes would cut this path
    // after "/a/b".
    ASSERT_GT(path.size(), 60u);
    EXPECT_EQ(shortened_path_text(path), path);
}

}  // namespace
}  // namespace reelwarden::preferences_window
