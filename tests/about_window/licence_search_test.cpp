/*
 * Checks the licence list of the about window from end to end: fixture notices and fixed version
 * strings become entries, a search text filters those into rows, and one entry becomes the detail
 * view. The search tests flatten rows to short strings, so a single comparison covers order,
 * membership and headings. Needle folding, the package count and the limit on component names are
 * then tested by themselves, which helps to tell a wrong rule from a wrong list.
 */
#include "about_window/licence_search.h"

#include <gtest/gtest.h>

#include "support/licence_fixture.h"

namespace reelwarden::about_window {
namespace {

// The versions are fixed here, so the expected names don't depend on the tools installed on the
// test machine. The dash is the text that stands in for an unknown version.
const FixedEntryInputs inputs{.app_version = "1.4.0", .exiftool_version = "\u2013", .ffmpeg_version = "5.1.8"};

// "id" or "id|heading" per row.
std::vector<std::string> shape(const std::vector<LicenceListRow>& rows) {
    std::vector<std::string> out;
    // An empty heading leaves the bare id, so the expected lists also show which row opens its
    // group.
    for (const LicenceListRow& row : rows) out.push_back(row.heading.empty() ? row.id : row.id + "|" + row.heading);
    return out;
}

// The number is the distinct component count of the whole fixture, the same 10 that the count test
// below expects. It must change together with the fixture.
const std::string libraries = "C and C++ libraries \u00B7 10 packages";

TEST(LicenceSearch, MatchesNameLicenceTitleAndComponentsWithOneHeadingPerKind) {
    const LicenceNotices notices = testing::licence_fixture();
    // Built once and reused for every search, since filtering works on the finished entries.
    const auto entries = build_licence_entries(notices, inputs);
    struct Case {
        std::string_view search;
        std::vector<std::string> rows;
    };
    // A heading belongs to the first row of its kind that survives the filter, not to a fixed
    // entry. Unfiltered, "Tools" sits on exiftool and ffmpeg has none; searching "FFM" drops
    // exiftool, so the heading moves to ffmpeg. A search of nothing but blanks, the no-break space
    // included, lists everything, as the empty one does.
    for (const Case& c : {
             Case{"",
                  {"app|Application", "exiftool|Tools", "ffmpeg", "braw", "qt|Interface toolkit",
                   "licence:MIT|" + libraries, "licence:Apache-2.0", "licence:BSD-3-Clause", "licence:Zlib",
                   "licence:curl"}},
             Case{" \t\u00A0 ",
                  {"app|Application", "exiftool|Tools", "ffmpeg", "braw", "qt|Interface toolkit",
                   "licence:MIT|" + libraries, "licence:Apache-2.0", "licence:BSD-3-Clause", "licence:Zlib",
                   "licence:curl"}},
             // case, trim, and a match inside a word
             Case{"  FFM ", {"ffmpeg|Tools"}},
             Case{"mpe", {"ffmpeg|Tools"}},
             // only through a component name; the count stays the whole list's
             Case{"LCMS", {"licence:MIT|" + libraries}},
             Case{"openssl", {"licence:Apache-2.0|" + libraries}},
             // the title ("… licence") and the licence line
             Case{"zlib licence", {"licence:Zlib|" + libraries}},
             Case{"not included", {"braw|Tools"}},
             // the toolkit's packages
             Case{"declarative", {"qt|Interface toolkit"}},
             Case{"nothing like this", {}},
         }) {
        SCOPED_TRACE(c.search);
        EXPECT_EQ(shape(licence_rows(entries, notices, c.search)), c.rows);
    }
}

TEST(LicenceSearch, RowsCarryCountLicenceAndName) {
    const LicenceNotices notices = testing::licence_fixture();
    const auto rows = licence_rows(build_licence_entries(notices, inputs), notices, "");
    // Whole rows are compared, so the fields that must stay empty are checked as well: the
    // application row has no count.
    EXPECT_EQ(rows[0], (LicenceListRow{.count = "",
                                       .heading = "Application",
                                       .id = "app",
                                       .licence = "MIT; this build GPL-3.0-or-later",
                                       .name = "Reelwarden 1.4.0"}));
    // Index 5 is the first library licence, after app, exiftool, ffmpeg, braw and qt. Its count of
    // 3 is its own, while the heading counts the packages of all the licences.
    EXPECT_EQ(rows[5],
              (LicenceListRow{.count = "3", .heading = libraries, .id = "licence:MIT", .licence = "", .name = "MIT"}));
}

TEST(LicenceSearch, NeedleIsTrimmedAndFullyLowerCased) {
    EXPECT_EQ(licence_search_needle("  ÄBC Σ\n"), "äbc σ");
    // Lower-casing can lengthen the text: U+0130 becomes "i" followed by the combining dot U+0307,
    // so a needle can't be folded letter by letter in place.
    EXPECT_EQ(licence_search_needle("\u0130"), "i\u0307");  // one letter becomes two
    EXPECT_EQ(licence_search_needle("ΟΔΟΣ"), "οδοσ");       // no final-sigma rule
}

TEST(LicenceSearch, CountsDistinctComponentStringsOfTheWholeList) {
    // fmtlib 9.1.0 appears twice; "spdlog 1.10.0" and "spdlog 1.11" are two strings
    EXPECT_EQ(distinct_component_count(testing::licence_fixture()), 10u);
    EXPECT_EQ(distinct_component_count(LicenceNotices{}), 0u);
}

// Makes an entry with components c0, c1 and so on. The text has two wrapped lines, so the detail
// test can see that they get joined.
LicenceEntry with_components(std::size_t count) {
    LicenceEntry entry{.id = "licence:X", .text = "a\nb\n", .title = "X licence", .note = "n"};
    for (std::size_t i = 0; i < count; ++i) entry.components.push_back("c" + std::to_string(i));
    return entry;
}

TEST(LicenceDetail, ShowsEightNamesUntilAllAreAskedFor) {
    struct Case {
        std::size_t names;
        bool all;
        std::size_t shown, more;
        bool all_shown;
    };
    // Eight is the boundary. Nine names give 8 shown and 1 more, or all 9 on request. With eight
    // or fewer nothing is held back, so asking for all still leaves all_components_shown false.
    for (const Case& c : {Case{8, false, 8, 0, false}, Case{8, true, 8, 0, false}, Case{9, false, 8, 1, false},
                          Case{9, true, 9, 0, true}, Case{20, false, 8, 12, false}, Case{0, true, 0, 0, false}}) {
        SCOPED_TRACE(::testing::Message() << c.names << (c.all ? " all" : ""));
        const LicenceDetail detail = licence_detail(with_components(c.names), c.all);
        EXPECT_EQ(detail.components.size(), c.shown);
        EXPECT_EQ(detail.more_count, c.more);
        EXPECT_EQ(detail.all_components_shown, c.all_shown);
        // Calling front() on an empty vector is undefined, and the case with 0 names gets here.
        if (c.shown) {
            EXPECT_EQ(detail.components.front(), "c0");
        }
    }
    const LicenceDetail detail = licence_detail(with_components(1), false);
    EXPECT_EQ(detail.title, "X licence");
    // The stored "a\nb\n" comes out reflowed: the inner break becomes a space and the last one
    // goes.
    EXPECT_EQ(detail.text, "a b");
    EXPECT_EQ(detail.note, "n");
}

}  // namespace
}  // namespace reelwarden::about_window
