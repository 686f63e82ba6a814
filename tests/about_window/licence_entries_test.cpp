/*
 * Checks the licence entries built from one notices fixture and one set of version inputs: their
 * order, the texts and counts of the component licences, and the fixed entries for the program,
 * its tools and Qt. The tests reach entries by index, so they rely on the order that the first
 * test checks. Two tests change a single input, FFmpeg's licence or the toolkit's components, and
 * check what follows from it.
 */
#include "about_window/licence_entries.h"

#include <gtest/gtest.h>

#include "about_window/licence_data.h"
#include "support/licence_fixture.h"

namespace reelwarden::about_window {
namespace {

const FixedEntryInputs inputs{
    .app_version = "1.4.0", .exiftool_version = "12.57", .ffmpeg_version = "5.1.8", .ffmpeg_gpl = true};

// Reduces the entries to their ids, so a failed order check prints a short, readable list.
std::vector<std::string> ids(const std::vector<LicenceEntry>& entries) {
    std::vector<std::string> out;
    for (const LicenceEntry& e : entries) out.push_back(e.id);
    return out;
}

TEST(LicenceEntries, FixedEntriesThenLicencesByTotalWithStableTies) {
    const auto entries = build_licence_entries(testing::licence_fixture(), inputs);
    // The order is not that of the package counts the entries show: Apache-2.0 with one name
    // stands before BSD-3-Clause with two.
    EXPECT_EQ(ids(entries),
              (std::vector<std::string>{"app", "exiftool", "ffmpeg", "braw", "qt", "licence:MIT", "licence:Apache-2.0",
                                        "licence:BSD-3-Clause", "licence:Zlib", "licence:curl"}));
}

TEST(LicenceEntries, LicenceEntryCountsNamesAndShowsTheRepresentativeText) {
    const auto entries = build_licence_entries(testing::licence_fixture(), inputs);
    struct Case {
        // A position in the whole list: the five fixed entries take 0 to 4, so the first licence,
        // MIT, is 5.
        std::size_t index;
        std::string_view text;
        std::vector<std::string> components;
        std::string_view description;
    };
    // The last case shows that a licence without components still gets an entry, with an empty
    // text and a count of 0.
    for (const Case& c : {
             Case{5,
                  "MIT text",
                  {"fmtlib", "lcms2", "spdlog"},
                  "3 packages, used under the MIT option where a package offers more than one licence."},
             // equal counts and equal lengths: the later text
             Case{6,
                  "Apache text B",
                  {"openssl"},
                  "1 package, used under the Apache-2.0 option where a package offers more than one licence."},
             Case{7,
                  "BSD text",
                  {"alpha", "zeta"},
                  "2 packages, used under the BSD-3-Clause option where a package offers more than one licence."},
             Case{9, "", {}, "0 packages, used under the curl option where a package offers more than one licence."},
         }) {
        const LicenceEntry& e = entries[c.index];
        SCOPED_TRACE(e.id);
        EXPECT_EQ(e.kind, LicenceEntryKind::ComponentLicence);
        EXPECT_EQ(e.text, c.text);
        EXPECT_EQ(e.components, c.components);
        EXPECT_EQ(e.component_count, c.components.size());
        EXPECT_EQ(e.description, c.description);
        // The name is the id without its prefix: "licence:MIT" gives "MIT", and the title "MIT
        // licence".
        EXPECT_EQ(e.name, e.id.substr(std::string_view("licence:").size()));
        EXPECT_EQ(e.title, e.name + " licence");
        EXPECT_EQ(e.licence, "");
        EXPECT_EQ(e.note, "Each package's own copyright line is kept in the saved notices file.");
    }
}

TEST(LicenceEntries, FixedEntriesShowThisBuild) {
    const auto entries = build_licence_entries(testing::licence_fixture(), inputs);
    EXPECT_EQ(entries[0].name, "Reelwarden 1.4.0");
    // The inputs say that FFmpeg is a GPL build, which puts the whole build under the GPL although
    // the project's own licence is MIT. The entry's text therefore holds both licences, the
    // project's own first.
    EXPECT_EQ(entries[0].licence, "MIT; this build GPL-3.0-or-later");
    EXPECT_TRUE(entries[0].text.starts_with(data::project_licence));
    EXPECT_NE(entries[0].text.find(data::gpl3_text), std::string::npos);
    EXPECT_TRUE(entries[0].text.ends_with(std::string(disclaimer) + "\n"));
    EXPECT_EQ(entries[1].name, "ExifTool 12.57");
    EXPECT_EQ(entries[2].name, "FFmpeg 5.1.8");
    EXPECT_EQ(entries[2].licence, "GPL-2.0-or-later");
    // FFmpeg's own entry shows version 2 of the GPL, while the program's entry above carries
    // version 3.
    EXPECT_EQ(entries[2].text, data::gpl2_text);
    // The dash stands where the other names have their version, as the SDK is not part of this
    // build.
    EXPECT_EQ(entries[3].name, "Blackmagic RAW SDK \u2013");
    EXPECT_EQ(entries[3].licence, "Not included in this build");
    EXPECT_EQ(entries[3].text, "Not included in this build.");
    const LicenceEntry& qt = entries[4];
    EXPECT_EQ(qt.name, "Qt 6.4.2");
    EXPECT_EQ(qt.licence, "LGPL-3.0-only");
    EXPECT_EQ(qt.variant, 1);
    EXPECT_EQ(qt.description, "Interface toolkit \u00B7 3 packages");
    // The components are listed by name only, without the versions that the notices give.
    EXPECT_EQ(qt.components, (std::vector<std::string>{"qt", "qt6-base", "qt6-declarative"}));
    EXPECT_TRUE(qt.text.starts_with(data::lgpl3_text));
    EXPECT_TRUE(qt.text.ends_with("They are listed under C and C++ libraries and in the saved notices file.\n"));
    for (const LicenceEntry& e : entries) EXPECT_EQ(e.variant, e.id == "qt" ? 1 : 0) << e.id;
}

TEST(LicenceEntries, AnLgplFfmpegKeepsTheProgramMit) {
    // The shared inputs are constant, so the test changes a copy.
    FixedEntryInputs lgpl = inputs;
    lgpl.ffmpeg_gpl = false;
    const auto entries = build_licence_entries(testing::licence_fixture(), lgpl);
    EXPECT_EQ(entries[0].licence, "MIT");
    // With FFmpeg under the LGPL, the GPL text has to be gone from the program's entry, not just
    // from its licence line.
    EXPECT_EQ(entries[0].text.find(data::gpl3_text), std::string::npos);
    EXPECT_EQ(entries[2].licence, "LGPL-2.1-or-later");
    EXPECT_EQ(entries[2].text, data::lgpl21_text);
}

TEST(LicenceEntries, ToolkitWithoutItsOwnComponentHasNoVersion) {
    auto notices = testing::licence_fixture();
    // Only the component named qt supplies the version; the 6.4.2 of qt6-base is not used in its
    // place.
    notices.toolkit_components = {"qt6-base 6.4.2+dfsg"};
    EXPECT_EQ(build_licence_entries(notices, inputs)[4].name, "Qt ");
    EXPECT_EQ(build_licence_entries(notices, inputs)[4].description, "Interface toolkit \u00B7 1 packages");
}

TEST(PackagesWord, OneIsSingular) {
    // Zero takes the plural, as in the "0 packages" of an entry without components.
    EXPECT_EQ(packages_word(0), "packages");
    EXPECT_EQ(packages_word(1), "package");
    EXPECT_EQ(packages_word(2), "packages");
}

}  // namespace
}  // namespace reelwarden::about_window
