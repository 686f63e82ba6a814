/*
 * Pins down how a media template turns into the editable texts of a template row and back, and
 * what the preview, the validity check and the preset list make of such a row. Most cases start
 * from a built-in default row, change a field or two and compare whole results, so a changed
 * default shows up in several tests. Nothing is shared between tests but a fixed date and the
 * helper that builds default rows.
 */
#include "template_editor/template_rows.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/file_names.h"
#include "project/text_lines.h"

namespace reelwarden::template_editor {
namespace {

// A fixed moment keeps the previews independent of the clock: it gives "2024/03 March",
// "2024-03-07" and "20240307" in the expected texts below.
const platform::LocalDateTime march_7{2024, 3, 7, 14, 30, 0, 0};

// A kind that is neither Video nor Audio gets the photo template.
TemplateRow default_row(base::MediaType kind) {
    const settings::MediaTemplates defaults;
    return media_template_to_row(kind == base::MediaType::Video   ? defaults.video
                                 : kind == base::MediaType::Audio ? defaults.audio
                                                                  : defaults.photos);
}

TEST(TemplateRow, RoundTripsATemplate) {
    settings::MediaTemplate tpl;
    tpl.structure = settings::FolderStructure::KeepCameraFolders;
    tpl.into_folder = false;
    tpl.folder = "{project}";
    tpl.rename = true;
    tpl.counter = 42;
    tpl.counter_digits = 4;
    tpl.restart = false;
    tpl.skip_files = ".xml";
    tpl.skip_folders = "PROXY";
    const TemplateRow row = media_template_to_row(tpl);
    // The braces fill the row by position, so reordering its fields changes what is compared here.
    // Counter and width become one text: 42 padded to 4 digits is "0042".
    EXPECT_EQ(row, (TemplateRow{"0042", "{project}", tpl.name, ".xml", "PROXY", false,
                                settings::FolderStructure::KeepCameraFolders, true, false}));
    // The text parses, so the fallback pair 1 and 3 goes unused: 42 comes from the digits and the
    // width 4 from how many there are.
    EXPECT_EQ(media_template_from_row(row, 1, 3), tpl);
    EXPECT_EQ(media_template_to_row(settings::MediaTemplate{}).counter_text, "001");
}

TEST(TemplateRow, TextsLoseSurroundingSpace) {
    TemplateRow row = default_row(base::MediaType::Photo);
    row.folder = "  {year4} ";
    row.name = "\t{counter}\n";
    row.skip_files = " .xml ";
    row.skip_folders = " PROXY ";
    // Turning the folder off does not discard its text: it is still trimmed and stored in the
    // template.
    row.into_folder = false;
    const settings::MediaTemplate tpl = media_template_from_row(row, 1, 3);
    EXPECT_EQ(tpl.folder, "{year4}");
    EXPECT_EQ(tpl.name, "{counter}");
    EXPECT_EQ(tpl.skip_files, ".xml");
    EXPECT_EQ(tpl.skip_folders, "PROXY");
    EXPECT_FALSE(tpl.into_folder);
    EXPECT_EQ(tpl.structure, settings::FolderStructure::Flatten);
}

// A width of four billion must not become that many zeros. The text stops at nine digits, the
// longest that parse_counter_text accepts, so 7 gives "000000007".
TEST(TemplateRow, HandEditedCounterWidthStaysUsable) {
    settings::MediaTemplate tpl;
    tpl.counter = 7;
    tpl.counter_digits = 4'000'000'000u;
    EXPECT_EQ(media_template_to_row(tpl).counter_text, "000000007");
}

TEST(ParseCounterText, Table) {
    struct Case {
        std::string_view text;
        std::optional<CounterStart> start;
    };
    // Surrounding space is dropped before counting, so " 0042 " is start 42 with width 4. Nine
    // digits are the limit; a sign, inner space, a letter or a digit outside ASCII (the last row)
    // yields nothing rather than a partial number.
    const Case cases[] = {
        {"001", CounterStart{1, 3}},
        {" 0042 ", CounterStart{42, 4}},
        {"999999999", CounterStart{999999999, 9}},
        {"0", CounterStart{0, 1}},
        {"1234567890", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1 2", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"1a", std::nullopt},
        {"\xD9\xA1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_counter_text(c.text), c.start);
    }
    // A counter text that does not parse leaves the template with the two numbers passed in, here
    // 1 and 3, while the preview reports the error and the row counts as invalid.
    for (const char* bad : {"1234567890", "-1", "1 2", ""}) {
        TemplateRow row = default_row(base::MediaType::Photo);
        row.counter_text = bad;
        const settings::MediaTemplate tpl = media_template_from_row(row, 1, 3);
        EXPECT_EQ(tpl.counter, 1u);
        EXPECT_EQ(tpl.counter_digits, 3u);
        row.rename = true;
        EXPECT_EQ(template_preview(row, base::MediaType::Photo, "P", march_7).name_error,
                  "The counter must be a number of up to 9 digits.");
        EXPECT_FALSE(template_row_is_valid(row));
    }
}

TEST(TemplatePreview, DefaultsAndCameraNames) {
    // The four texts are folder preview, folder error, name preview and name error. With renaming
    // off, the name is the sample's own, with a note that the camera's names stay.
    EXPECT_EQ(template_preview(default_row(base::MediaType::Photo), base::MediaType::Photo, "P", march_7),
              (TemplatePreview{"2024/03 March/P", "", "_DSC8983.ARW (the camera's names)", ""}));
    EXPECT_EQ(template_preview(default_row(base::MediaType::Video), base::MediaType::Video, "P", march_7),
              (TemplatePreview{"P/2024-03-07/Video", "", "C0001.MP4 (the camera's names)", ""}));
    TemplateRow renamed = default_row(base::MediaType::Photo);
    renamed.rename = true;
    EXPECT_EQ(template_preview(renamed, base::MediaType::Photo, "P", march_7).name_preview, "20240307_001.ARW");
    // Spaces inside the braces of a variable are accepted.
    renamed.name = "{model}_{ counter }_{source}";
    renamed.counter_text = "0042";
    // The sample follows the kind passed in, not the row's origin: a photo row previewed as Audio
    // gives the model F6 and the extension WAV.
    EXPECT_EQ(template_preview(renamed, base::MediaType::Audio, "P", march_7).name_preview, "F6_0042_Untitled.WAV");
}

TEST(TemplatePreview, FolderChoices) {
    using enum settings::FolderStructure;
    struct Case {
        bool into_folder;
        settings::FolderStructure structure;
        std::string preview;
    };
    // The default folder text stays in the row in all three cases, so the first two show that it
    // is ignored once into_folder is off.
    const Case cases[] = {
        {false, Flatten, "(the destination folder)"},
        {false, KeepCameraFolders, "<camera folder>"},
        {true, KeepCameraFolders, "2024/03 March/P/<camera folder>"},
    };
    for (const Case& c : cases) {
        TemplateRow row = default_row(base::MediaType::Photo);
        row.into_folder = c.into_folder;
        row.structure = c.structure;
        EXPECT_EQ(template_preview(row, base::MediaType::Photo, "P", march_7).folder_preview, c.preview);
    }
}

TEST(TemplatePreview, ErrorsLeaveTheOtherTexts) {
    TemplateRow row = default_row(base::MediaType::Photo);
    row.folder = "{nope}";
    row.rename = true;
    // A bad folder text empties the folder preview alone; the name is still worked out.
    EXPECT_EQ(template_preview(row, base::MediaType::Photo, "P", march_7),
              (TemplatePreview{"", "Folder template: unknown variable {nope}.", "20240307_001.ARW", ""}));
    EXPECT_FALSE(template_row_is_valid(row));
    // Starting afresh drops the bad folder text, which would otherwise keep the row invalid
    // whatever the name says.
    row = default_row(base::MediaType::Photo);
    row.rename = true;
    row.name = "{year4}/x";
    EXPECT_EQ(template_preview(row, base::MediaType::Photo, "P", march_7).name_error,
              "Rename as: a file name can't contain '/' or '\\'.");
    EXPECT_FALSE(template_row_is_valid(row));
    row.rename = false;  // the Rename-as text is not used then
    EXPECT_TRUE(template_row_is_valid(row));
    row = default_row(base::MediaType::Photo);
    row.folder = "a/../b";
    EXPECT_EQ(template_preview(row, base::MediaType::Photo, "P", march_7).folder_error,
              "Folder template: '..' is not allowed in a folder name.");
}

// A Rename-as name longer than a drive takes is flagged before an ingest starts, naming it; one at the limit
// is not.
TEST(TemplatePreview, NamesLongerThanADriveTakesAreFlagged) {
    TemplateRow row = default_row(base::MediaType::Photo);
    row.rename = true;
    // The length is 260 letters, the underscore, the 8 characters of _DSC8983 and the 4 of ".ARW":
    // 273.
    row.name = std::string(260, 'a') + "_{filename}";
    const std::string name = std::string(260, 'a') + "__DSC8983.ARW";
    EXPECT_EQ(template_preview(row, base::MediaType::Photo, "P", march_7),
              (TemplatePreview{"2024/03 March/P", "", name,
                               fmt::format("Rename as: the file name {} is 273 {} long, more than the 255 a drive "
                                           "takes.",
                                           name, platform::name_length_unit)}));
    EXPECT_FALSE(template_row_is_valid(row));
    row.name = std::string(platform::longest_name - 4, 'a');  // with ".ARW": the longest name there is
    EXPECT_EQ(template_preview(row, base::MediaType::Photo, "P", march_7).name_error, "");
    EXPECT_TRUE(template_row_is_valid(row));
    row.name += "a";
    EXPECT_FALSE(template_row_is_valid(row));
    // Where a drive counts UTF-16 units a letter beyond ASCII is one of them; on Linux it is its two bytes.
    row.name = std::string(125, 'a') + std::string(65, 'a');
    // The name is now 190 letters, 60 accented ones and ".ARW": 254 when an accented letter counts
    // as one, within the limit, but 314 when it counts as two bytes. The row is therefore valid
    // exactly where the letter's length is 1.
    for (int i = 0; i < 60; ++i) row.name += "\xC3\xA9";  // é
    EXPECT_EQ(template_row_is_valid(row), platform::name_length("\xC3\xA9") == 1);
}

TEST(SkipRulesErrorText, OnlyFolderRulesAreRefused) {
    TemplateRow row = default_row(base::MediaType::Photo);
    // The part after "<" is read as a size, and XB is no unit. Unlike this, odd text in skip_files
    // passes, as the second half shows with the folder rule put right.
    row.skip_folders = "AVCHD<2XB";
    EXPECT_EQ(skip_rules_error_text(row), "Ignore folders: \u201C2XB\u201D isn't a size (e.g. 2MB).");
    EXPECT_FALSE(template_row_is_valid(row));
    row.skip_folders = "AVCHD<2MB";
    row.skip_files = "<<<*;;{nope}";
    EXPECT_EQ(skip_rules_error_text(row), "");
    EXPECT_TRUE(template_row_is_valid(row));
}

TEST(Presets, DefaultFirstThenSaved) {
    settings::Settings settings;
    settings::MediaTemplate saved = settings::MediaTemplates{}.photos;
    saved.rename = true;
    saved.counter = 5;
    settings.ingest.presets.photos = {{"Rename", saved}, {"Again", saved}};
    settings.ingest.presets.video = {{"Video one", settings::MediaTemplates{}.video}};
    // The built-in template comes first at index 0, so saved presets start at 1 in their stored
    // order; a kind with none saved still has one row.
    const auto photos = preset_rows(settings, base::MediaType::Photo);
    ASSERT_EQ(photos.size(), 3u);
    EXPECT_EQ(photos[0].name, "Default");
    EXPECT_EQ(photos[0].template_, settings::MediaTemplates{}.photos);
    EXPECT_EQ(photos[2].name, "Again");
    EXPECT_EQ(preset_rows(settings, base::MediaType::Audio).size(), 1u);

    // Equal apart from the counter start: the later of two equal presets.
    TemplateRow row = media_template_to_row(saved);
    row.counter_text = "017";
    EXPECT_EQ(matching_preset_index(settings, row, base::MediaType::Photo), 2u);
    // The start number is ignored in matching but the width is not: "017" has the preset's three
    // digits, "0017" has four and matches nothing.
    row.counter_text = "0017";
    EXPECT_EQ(matching_preset_index(settings, row, base::MediaType::Photo), std::nullopt);
    EXPECT_EQ(matching_preset_index(settings, default_row(base::MediaType::Photo), base::MediaType::Photo), 0u);
    // Video matches its saved preset, which equals the built-in one, at the higher index.
    EXPECT_EQ(matching_preset_index(settings, default_row(base::MediaType::Video), base::MediaType::Video), 1u);
}

TEST(TemplateRow, SamplePhotoItem) {
    project::MediaItem expected;
    expected.folder = "/Photos";
    expected.files = {"/Photos/_DSC9011.ARW", "/Photos/_DSC9011.JPG"};
    expected.stem = "_DSC9011";
    expected.sidecar = "/Photos/_DSC9011.xmp";
    expected.make = "SONY";
    expected.model = "ILCE-7M3";
    expected.capture_time = platform::LocalDateTime{2026, 11, 20, 16, 23, 48, 0};
    expected.exposure_time = 0.02;
    expected.focal_length = 33.0f;
    expected.f_number = 8.0f;
    expected.iso = 4000;
    const project::MediaItem sample = sample_photo_item();
    // The whole item is compared, so a field not set above must keep its default in the sample
    // too.
    EXPECT_EQ(sample, expected);
    const settings::Settings settings;
    std::vector<std::string> lines;
    // The rows come from default settings, so changing the default cell texts changes the expected
    // lines. Of the item's two files, the first supplies the name shown.
    for (const std::string& line : settings.cell_rows) lines.push_back(project::render_text_line(line, sample));
    EXPECT_EQ(lines, (std::vector<std::string>{"_DSC9011.ARW", "20-11-2026 16:23:48", "33mm f/8 ISO4000"}));
    // An exposure of 0.02 seconds is shown as a fraction, 1 / 0.02 = 50, hence "1/50".
    EXPECT_EQ(project::render_text_line("{shutter} {model}", sample), "1/50 ILCE-7M3");
}

}  // namespace
}  // namespace reelwarden::template_editor
