/*
 * Runs tables of text through the name matcher and the skip rule parser, then feeds small lists of
 * made-up card files to apply_skip_rules and compares what is left. The matcher and the parser are
 * pure text functions, so each row stands alone. The filter tests join the parts: rule text goes
 * into a MediaTemplates, card_file builds the input, and names turns the surviving files back into
 * short paths. No file is read from disk.
 */
#include "plan/glob.h"

#include <gtest/gtest.h>

namespace reelwarden::plan::glob {
namespace {

using plan::ScannedFile;

// A pattern must cover the whole name, and case is ignored beyond ASCII too, as the É and é row
// shows. Only '*' is special: '?' and '[' stand for themselves, so "a?c" matches the name "a?c"
// but not "abc".
TEST(GlobMatch, Patterns) {
    struct Case {
        std::string_view pattern, name;
        bool match;
    };
    const Case cases[] = {
        {"A*_*", "a001_b", true},
        {"*S03.mp4", "C0001S03.MP4", true},
        {"ab", "abc", false},
        {"a*b*c", "aXbYc", true},
        {"a?c", "abc", false},
        {"a?c", "a?c", true},
        {"[ab]", "a", false},
        {"", "", true},
        {"", "a", false},
        {"*", "", true},
        {"*", "anything", true},
        {"abc**", "abc", true},
        {"*a*a*b", "aaaaaab", true},
        {"*a*a*b", "aaaaaac", false},
        {"*.xml", "clip.XML", true},
        {"\xC3\x89*", "\xC3\xA9t\xC3\xA9", true},
        {"x*", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + std::string(c.name));
        EXPECT_EQ(glob_match(c.pattern, c.name), c.match);
    }
}

// Units are decimal and a fraction of a byte is dropped: 1.0009KB is 1000.9 bytes and gives 1000.
// A size too large for 64 bits stops at UINT64_MAX instead of wrapping. A rule without '<' holds
// nullopt, which differs from the limit 0 of "X<0".
TEST(SkipRulesParse, RulesAndLimits) {
    using Rules = std::vector<SkipRule>;
    struct Case {
        std::string_view text;
        Rules rules;
    };
    const Case cases[] = {
        {"AVCHD<2MB; PROXY", {{"AVCHD", 2'000'000}, {"PROXY", std::nullopt}}},
        {" ; ;AVCHD < 2MB;;  PROXY ;", {{"AVCHD", 2'000'000}, {"PROXY", std::nullopt}}},
        {"DCIM<1.5 mb", {{"DCIM", 1'500'000}}},
        {"X<500", {{"X", 500}}},
        {"X<500b", {{"X", 500}}},
        {"X<0.5KB", {{"X", 500}}},
        {"X<.5kb", {{"X", 500}}},
        {"X<1.0009KB", {{"X", 1000}}},
        {"X<3gb", {{"X", 3'000'000'000}}},
        {"X<99999999999999GB", {{"X", UINT64_MAX}}},
        {"X<0", {{"X", 0}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(skip_rules_parse(c.text), c.rules);
    }
}

// One bad entry fails the whole text: "A; <2MB" returns the error and not the rule for A. The
// message quotes the faulty part with its outer spaces trimmed, so "AVCHD< 2 kib " reports "2
// kib".
TEST(SkipRulesParse, Errors) {
    struct Case {
        std::string_view text, error;
    };
    const Case cases[] = {
        {"<2MB", "\u201C<2MB\u201D needs a folder name before '<'"},
        {"A; <2MB", "\u201C<2MB\u201D needs a folder name before '<'"},
        {"AVCHD<2XB", "\u201C2XB\u201D isn't a size (e.g. 2MB)"},
        {"AVCHD<", "\u201C\u201D isn't a size (e.g. 2MB)"},
        {"AVCHD< 2 kib ", "\u201C2 kib\u201D isn't a size (e.g. 2MB)"},
        {"A<2K", "\u201C2K\u201D isn't a size (e.g. 2MB)"},
        {"A<2TB", "\u201C2TB\u201D isn't a size (e.g. 2MB)"},
        {"A<1.2.3MB", "\u201C1.2.3MB\u201D isn't a size (e.g. 2MB)"},
        {"A<.", "\u201C.\u201D isn't a size (e.g. 2MB)"},
        {"A<MB", "\u201CMB\u201D isn't a size (e.g. 2MB)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(skip_rules_parse(c.text), std::unexpected(std::string(c.error)));
    }
}

// The stem and extension come from split_file_name, so they agree with the path. The kind is the
// caller's choice and is not derived from the extension, which lets a test make "clip.XML" a Raw
// file.
ScannedFile card_file(std::string relative, std::uint64_t size, base::MediaKind kind) {
    ScannedFile file;
    file.path = std::filesystem::path("/media/card") / relative;
    const std::string name = file.path.filename().string();
    const auto parts = plan::split_file_name(name);
    file.stem = parts.stem;
    file.ext = parts.ext;
    file.size = size;
    file.kind = kind;
    return file;
}

// Keeps the order of the list, so a comparison with the result also checks that filtering does not
// reorder files. generic_string gives '/' on Windows as well.
std::vector<std::string> names(const std::vector<ScannedFile>& files) {
    std::vector<std::string> out;
    for (const ScannedFile& file : files) out.push_back(file.path.lexically_relative("/media/card").generic_string());
    return out;
}

// Raw files follow the photos template. There ".xml" names an extension and "." a missing one, so
// "noext" goes while "clip.xml.bak" and "a.xmlx" stay. The video patterns are globs over the whole
// name.
TEST(ApplySkipRules, FilePatterns) {
    settings::MediaTemplates templates;
    templates.photos.skip_files = ".xml; .";
    templates.video.skip_files = " *S03.mp4 ;; *.XML";
    const std::vector<ScannedFile> files{
        card_file("clip.XML", 1, base::MediaKind::Raw),       card_file("clip.xml.bak", 1, base::MediaKind::Raw),
        card_file("noext", 1, base::MediaKind::Raw),          card_file("a.xmlx", 1, base::MediaKind::Raw),
        card_file("C0001S03.MP4", 1, base::MediaKind::Video), card_file("C0001S04.MP4", 1, base::MediaKind::Video),
        card_file("clip.Xml", 1, base::MediaKind::Video),     card_file("IMG.JPG", 1, base::MediaKind::Jpeg),
    };
    EXPECT_EQ(names(apply_skip_rules(files, "/media/card", templates)),
              (std::vector<std::string>{"clip.xml.bak", "a.xmlx", "C0001S04.MP4", "IMG.JPG"}));
}

// The limit is compared with the sum over the folder: 1,000,000 + 200,000 is below 2,000,000, so
// both AVCHD files go. PROXY matches a folder at any depth, but not a file of that name.
TEST(ApplySkipRules, FolderRulesWithSizeLimits) {
    settings::MediaTemplates templates;
    templates.video.skip_folders = "AVCHD<2MB; PROXY";
    const std::vector<ScannedFile> small{
        card_file("AVCHD/BDMV/00000.MTS", 1'000'000, base::MediaKind::Video),
        card_file("AVCHD/INDEX.MTS", 200'000, base::MediaKind::Video),
        card_file("SOURCE/PROXY/A/a.mp4", 1, base::MediaKind::Video),
        card_file("SOURCE/X/PROXY/b.mp4", 1, base::MediaKind::Video),
        card_file("PROXY", 1, base::MediaKind::Video),
        card_file("SOURCE/X/keep.mp4", 1, base::MediaKind::Video),
        card_file("PROXY/photo.jpg", 1, base::MediaKind::Jpeg),  // photos follow the photos template
    };
    EXPECT_EQ(names(apply_skip_rules(small, "/media/card/", templates)),
              (std::vector<std::string>{"PROXY", "SOURCE/X/keep.mp4", "PROXY/photo.jpg"}));

    // Exactly the limit is not "less than" it; the folder holds other kinds' files too.
    const std::vector<ScannedFile> at_limit{
        card_file("AVCHD/BDMV/00000.MTS", 1'500'000, base::MediaKind::Video),
        card_file("AVCHD/thumb.jpg", 500'000, base::MediaKind::Jpeg),
    };
    // 1,500,000 + 500,000 is exactly 2,000,000, so the video stays. Without the JPEG in the sum it
    // would be dropped.
    EXPECT_EQ(names(apply_skip_rules(at_limit, "/media/card", templates)),
              (std::vector<std::string>{"AVCHD/BDMV/00000.MTS", "AVCHD/thumb.jpg"}));
}

// The bad size in the second entry also turns off the valid PROXY rule before it, so "PROXY/a.jpg"
// stays. The file patterns still apply and remove "a.xml".
TEST(ApplySkipRules, UnparsableFolderRulesOnlyDisableThemselves) {
    settings::MediaTemplates templates;
    templates.photos.skip_folders = "PROXY; AVCHD<2XB";
    templates.photos.skip_files = ".xml";
    const std::vector<ScannedFile> files{card_file("PROXY/a.jpg", 1, base::MediaKind::Jpeg),
                                         card_file("a.xml", 1, base::MediaKind::Jpeg)};
    EXPECT_EQ(names(apply_skip_rules(files, "/media/card", templates)), (std::vector<std::string>{"PROXY/a.jpg"}));
}

// "*" matches any folder name, yet "top.jpg" has no folder below the root and the other path is
// not below the root at all. Only "DCIM/in.jpg" is dropped, which leaves two.
TEST(ApplySkipRules, NoFolderRulesOutsideTheRoot) {
    settings::MediaTemplates templates;
    templates.photos.skip_folders = "*";
    ScannedFile outside = card_file("x.jpg", 1, base::MediaKind::Jpeg);
    outside.path = "/elsewhere/DCIM/x.jpg";
    const std::vector<ScannedFile> files{card_file("top.jpg", 1, base::MediaKind::Jpeg), outside,
                                         card_file("DCIM/in.jpg", 1, base::MediaKind::Jpeg)};
    EXPECT_EQ(apply_skip_rules(files, "/media/card", templates).size(), 2u);
}

}  // namespace
}  // namespace reelwarden::plan::glob
