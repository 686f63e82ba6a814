/*
 * Tests the metadata template, which fills gaps in a sidecar, and the shifted capture date, which
 * overwrites. The pure functions are checked first: template fields to TagWrites, and a date to
 * exiftool's text form. The fixture tests then prepare a sidecar with the exiftool command line,
 * call the function under test on the pool and compare all tags of the file at once, so a lost or
 * additional tag fails the test as well.
 */
#include "xmp/metadata_template.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/real_exiftool.h"

using namespace reelwarden;
using nlohmann::json;
namespace rt = reelwarden::testing;

namespace {

std::string quote(const std::filesystem::path& path) { return rt::shell_quote(path); }

class SidecarWrites : public rt::RealExifTool {
protected:
    nlohmann::json exiftool_json(const std::filesystem::path& path) { return rt::xmp_tags_of(dir, path); }
};

}  // namespace

TEST(MetadataTemplate, WritesTrimmedValuesInTableOrder) {
    const std::map<std::string, std::string> fields{{"url", "https://example.org"},
                                                    {"creator", "  Doe, Jane \n"},
                                                    {"copyright", " \t\u3000"},
                                                    {"credit", "Studio  North"},
                                                    {"keywords", "not a template field"}};
    EXPECT_EQ(xmp::metadata_template_writes(fields),
              (std::vector<exiftool::TagWrite>{{"XMP-dc:Creator", "Doe, Jane"},
                                               {"XMP-photoshop:Credit", "Studio  North"},
                                               {"XMP-iptcCore:CreatorWorkURL", "https://example.org"}}));
    // The fraction is cut off, not rounded: 3.75 seconds give 03.
    EXPECT_EQ(xmp::exif_date_time_text(
                  {.year = 2026, .month = 3, .day = 7, .hour = 9, .minute = 5, .second = 3, .nanosecond = 750'000'000}),
              "2026:03:07 09:05:03");
}

TEST_F(SidecarWrites, BlankTemplateWritesNothing) {
    const auto xmp = dir / "clip.xmp";
    // A blank value, an empty one and an unknown key leave nothing to write. The call must then
    // succeed without a command to exiftool and without creating the sidecar.
    const auto before = pool->last_command_number();
    EXPECT_TRUE(xmp::write_metadata_template(*pool, xmp, {{"creator", "  "}, {"email", ""}, {"other", "x"}}));
    EXPECT_EQ(pool->last_command_number(), before);
    EXPECT_FALSE(std::filesystem::exists(xmp));
}

TEST_F(SidecarWrites, TemplateCreatesASidecarWithExactlyItsFields) {
    const auto xmp = dir / "clip.xmp";
    // The sidecar doesn't exist yet; the write creates it. The spaces around the email address are
    // trimmed on the way.
    const auto written = xmp::write_metadata_template(
        *pool, xmp, {{"creator", "Doe, Jane"}, {"copyright", "(c) 2026 North"}, {"email", " jane@example.org "}});
    ASSERT_TRUE(written) << exiftool::describe(written.error());
    // A comma inside a value never splits it: the creator list holds one person.
    EXPECT_EQ(exiftool_json(xmp),
              (json{{"Creator", "Doe, Jane"}, {"Rights", "(c) 2026 North"}, {"CreatorWorkEmail", "jane@example.org"}}));
}

TEST_F(SidecarWrites, TemplateFillsOnlyEmptyTags) {
    const auto xmp = dir / "clip.xmp";
    ASSERT_EQ(std::system(("exiftool -q '-XMP-dc:Rights=Kept' '-XMP-photoshop:Credit=   ' " + quote(xmp)).c_str()), 0);
    const auto written = xmp::write_metadata_template(
        *pool, xmp, {{"copyright", "New"}, {"credit", "Studio"}, {"url", "https://x.org"}});
    ASSERT_TRUE(written) << exiftool::describe(written.error());
    EXPECT_EQ(exiftool_json(xmp),
              (json{{"Rights", "Kept"}, {"Credit", "Studio"}, {"CreatorWorkURL", "https://x.org"}}));
}

TEST_F(SidecarWrites, TemplateFillsTheDefaultLanguageAndKeepsTheOthers) {
    const auto kept = dir / "kept.xmp";
    const auto filled = dir / "filled.xmp";
    ASSERT_EQ(std::system(("exiftool -q '-XMP-dc:Rights=Kept' '-XMP-dc:Rights-de-DE=Behalten' " + quote(kept)).c_str()),
              0);
    ASSERT_EQ(std::system(("exiftool -q '-XMP-dc:Rights-de-DE=Nur Deutsch' '-XMP-xmpRights:UsageTerms-fr-FR=Usage' " +
                           quote(filled))
                              .c_str()),
              0);
    for (const auto& sidecar : {kept, filled}) {
        const auto written = xmp::write_metadata_template(*pool, sidecar,
                                                          {{"copyright", "New"}, {"usage_terms", "Editorial only"}});
        ASSERT_TRUE(written) << exiftool::describe(written.error());
    }
    // A name without a language suffix is the default-language entry. Kept proves that the
    // template didn't overwrite it, Behalten that the German text is untouched.
    EXPECT_EQ(exiftool_json(kept),
              (json{{"Rights", "Kept"}, {"Rights-de-DE", "Behalten"}, {"UsageTerms", "Editorial only"}}));
    // Filling the default must add an entry beside de-DE and fr-FR and not replace the whole set
    // of languages.
    EXPECT_EQ(exiftool_json(filled), (json{{"Rights", "New"},
                                           {"Rights-de-DE", "Nur Deutsch"},
                                           {"UsageTerms", "Editorial only"},
                                           {"UsageTerms-fr-FR", "Usage"}}));
}

TEST_F(SidecarWrites, ShiftedDateReplacesBothDateTags) {
    const auto xmp = dir / "clip.xmp";
    ASSERT_EQ(
        std::system(("exiftool -q '-XMP-exif:DateTimeOriginal=2001:01:01 00:00:00' '-XMP-dc:Title=Kept' " + quote(xmp))
                        .c_str()),
        0);
    // Unlike the template, this replaces a value that is already there: the 2001 date goes.
    // DateCreated wasn't in the file and is added with the same text, so that both tags agree.
    const auto written = xmp::write_shifted_capture_date(
        *pool, xmp,
        {.year = 2026, .month = 3, .day = 7, .hour = 9, .minute = 5, .second = 3, .nanosecond = 750'000'000});
    ASSERT_TRUE(written) << exiftool::describe(written.error());
    EXPECT_EQ(
        exiftool_json(xmp),
        (json{{"DateTimeOriginal", "2026:03:07 09:05:03"}, {"DateCreated", "2026:03:07 09:05:03"}, {"Title", "Kept"}}));
}
