// The template editor's controller, asked through a window's TemplateSamples as the editor parts ask,
// over settings saved to a real file in a temporary configuration folder.
#include <gtest/gtest.h>

#include <limits>

#include "app/app_folders.h"
#include "base/logging.h"
#include "settings/settings.h"
#include "support/test_support.h"
#include "ui/templates/templates_ui.h"

using namespace reelwarden;
using namespace reelwarden::ui::templates;
using reelwarden::testing::EnvGuard;
using reelwarden::testing::read_file;
using reelwarden::testing::TempDir;
using reelwarden::testing::write_file;
using reelwarden::ui::templates::TemplateRowValue;
namespace fs = std::filesystem;

namespace {

// Tests state templates as settings hold them, while TemplateSamples takes editor rows; this turns
// the one into the other.
TemplateRowValue row_of(const settings::MediaTemplate& tpl) {
    return TemplateRowValue(template_editor::media_template_to_row(tpl));
}

// Differs from the built-in photo template in folder and rename, so its row matches neither the
// default nor the studio preset.
settings::MediaTemplate wedding_template() {
    settings::MediaTemplate tpl = ui::templates::builtin_media_template(base::MediaType::Photo);
    tpl.folder = "{year4}/Wedding";
    tpl.rename = true;
    return tpl;
}

// Its four counter digits, against the built-in's three, let the loading test tell whose digit
// count was used.
settings::MediaTemplate studio_template() {
    settings::MediaTemplate tpl = ui::templates::builtin_media_template(base::MediaType::Photo);
    tpl.folder = "Studio/{month0}";
    tpl.counter_digits = 4;
    return tpl;
}

// A window's samples wired to settings that are saved in a configuration folder of its own.
class TemplatesUi : public ::testing::Test {
protected:
    // Members are initialised in the order declared, and these three depend on it: the folder must
    // exist before the variable names it, and the variable must be set before settings_file_path()
    // is asked for the path.
    TempDir config_;
    EnvGuard config_dir_{"REELWARDEN_CONFIG_DIR", config_.path().string()};
    fs::path settings_path_ = app::settings_file_path().value();
    // Shared with samples_ after SetUp, so a test can look at or change the presets in memory
    // behind the controller's back.
    std::shared_ptr<settings::Settings> settings_ = std::make_shared<settings::Settings>();
    ui::templates::TemplateSamples samples_{nullptr};

    void SetUp() override { ui::templates::setup(samples_, settings_, settings_path_); }

    // Saves under kind 0, the photo presets that saved_names() reads. A failed assertion leaves
    // only this helper, and the calling test goes on.
    void save(const settings::MediaTemplate& tpl, const QString& name) {
        ASSERT_TRUE(samples_.save_preset(row_of(tpl), 0, name));
    }
    // Reads the file again at each call rather than settings_, so it shows what was really
    // written, in the order stored.
    std::vector<std::string> saved_names() const {
        std::vector<std::string> names;
        for (const auto& preset : settings::Settings::load(settings_path_).ingest.presets.photos)
            names.push_back(preset.name);
        return names;
    }
};

// Until setup() has run, lists are empty, the index is 0 and saving is refused. Afterwards the
// same object answers from its settings, and the raised revision marks the change.
TEST(TemplateSamplesBeforeSetup, AnswerDefaultsAndSetupRaisesTheRevision) {
    ui::templates::TemplateSamples samples(nullptr);
    const TemplateRowValue row = row_of(ui::templates::builtin_media_template(base::MediaType::Photo));
    EXPECT_TRUE(samples.preset_names(row, 0, 0).isEmpty());
    EXPECT_EQ(samples.preset_index(row, 0, 0), 0);
    EXPECT_FALSE(samples.save_preset(row, 0, "Kept"));
    EXPECT_EQ(samples.preview(row, 0, "p", 0), ui::templates::TemplatePreviewValue());
    EXPECT_TRUE(samples.tokens().isEmpty());
    ui::templates::setup(samples, std::make_shared<settings::Settings>(), std::nullopt);
    EXPECT_EQ(samples.revision(), 1);
    ASSERT_EQ(samples.tokens().size(), 14);
    EXPECT_EQ(samples.tokens().front().label, "Source name");
    EXPECT_EQ(samples.tokens().front().token, "{source}");
    EXPECT_EQ(samples.tokens().back().label, "Camera model");
    EXPECT_EQ(samples.tokens().back().token, "{model}");
    EXPECT_EQ(samples.preset_names(row, 0, 1), QStringList{"Default"});
}

// Adding one to the largest int would be undefined behaviour, so the step after it has to be made
// explicitly: max - 1 goes to max, then to 0.
TEST(TemplateSamplesRevision, StartsAgainAtZeroPastTheLargestInt) {
    ui::templates::TemplateSamples samples(nullptr);
    samples.set_revision(std::numeric_limits<int>::max() - 1);
    samples.raise_revision();
    EXPECT_EQ(samples.revision(), std::numeric_limits<int>::max());
    samples.raise_revision();
    EXPECT_EQ(samples.revision(), 0);
}

// QML's choice indices reach the row as its values and come back as the same indices; an index the
// choice does not have leaves the template's folder unused and flattens.
TEST(TemplateRowValue, ChoiceIndicesAreTheRowsValuesBothWays) {
    // The row stays const throughout: each with_ call returns a changed copy, so no case affects
    // the next.
    const TemplateRowValue row;
    struct FolderCase {
        int index;
        bool into_folder;
        int shown;
    };
    // Indices 7 and -1 are not choices, and both end as index 1, the same as choosing not to use
    // the folder.
    for (const FolderCase& c :
         {FolderCase{0, true, 0}, FolderCase{1, false, 1}, FolderCase{7, false, 1}, FolderCase{-1, false, 1}}) {
        SCOPED_TRACE(c.index);
        const TemplateRowValue changed = row.with_folder_choice(c.index);
        EXPECT_EQ(changed.row().into_folder, c.into_folder);
        EXPECT_EQ(changed.folder_choice(), c.shown);
    }
    struct StructureCase {
        int index;
        settings::FolderStructure structure;
        int shown;
    };
    for (const StructureCase& c : {StructureCase{0, settings::FolderStructure::Flatten, 0},
                                   StructureCase{1, settings::FolderStructure::KeepCameraFolders, 1},
                                   StructureCase{2, settings::FolderStructure::Flatten, 0},
                                   StructureCase{-1, settings::FolderStructure::Flatten, 0}}) {
        SCOPED_TRACE(c.index);
        // Starting from choice 1 makes the fallback visible: if index 2 or -1 merely left the row
        // alone, it would still hold KeepCameraFolders instead of Flatten.
        const TemplateRowValue changed = row.with_structure_choice(1).with_structure_choice(c.index);
        EXPECT_EQ(changed.row().structure, c.structure);
        EXPECT_EQ(changed.structure_choice(), c.shown);
    }
}

// Positions count UTF-16 units, as a QML text field reports its cursor, and not bytes or whole
// characters.
TEST_F(TemplatesUi, InsertsTokensAtQtPositions) {
    struct Case {
        QString text;
        int position;
        QString expected;
    };
    const QString pair = QString::fromUtf8("\xF0\x9F\x8E\xAC");  // one character, two UTF-16 units
    // Positions outside the text are clamped: -5 becomes 0 and 99 becomes 4, the end of "IMG_".
    // Position 2 in the third text falls between the two halves of the pair, so the token goes in
    // front of it, at 1. In "Café" position 4 is the end, although é takes two bytes in UTF-8.
    for (const Case& c : {Case{"IMG_", -5, "{counter}IMG_"}, Case{"IMG_", 99, "IMG_{counter}"},
                          Case{"IMG_", 3, "IMG{counter}_"}, Case{"a" + pair + "b", 2, "a{counter}" + pair + "b"},
                          Case{QString::fromUtf8("Café"), 4, QString::fromUtf8("Café{counter}")},
                          Case{QString::fromUtf8("Café"), 3, QString::fromUtf8("Caf{counter}é")}}) {
        SCOPED_TRACE(c.text.toStdString() + " at " + std::to_string(c.position));
        EXPECT_EQ(samples_.insert_token(c.text, c.position, "{counter}"), c.expected);
    }
}

// The result is 1 padded to as many digits as the trimmed text has: "0042" has four and gives
// "0001". Ten digits are over the limit of nine, so that text is treated like "abc" or an empty
// one and gives the three-digit "001".
TEST_F(TemplatesUi, CounterResetKeepsTheDigitCount) {
    struct Case {
        QString counter, expected;
    };
    for (const Case& c : {Case{"0042", "0001"}, Case{"7", "1"}, Case{" 123456789 ", "000000001"},
                          Case{"0123456789", "001"}, Case{"abc", "001"}, Case{"", "001"}}) {
        SCOPED_TRACE(c.counter.toStdString());
        EXPECT_EQ(samples_.counter_reset_text(c.counter), c.expected);
    }
}

TEST_F(TemplatesUi, PreviewShowsFoldersNamesAndErrors) {
    struct Case {
        std::string label;
        template_editor::TemplateRow row;
        QString folder, folder_error, name, name_error;
    };
    // The rows are built from one another, each copy changing only what its case is about: keep,
    // then destination without a folder, then bad_counter with renaming on, then renamed with a
    // readable counter.
    template_editor::TemplateRow keep = template_editor::media_template_to_row(
        ui::templates::builtin_media_template(base::MediaType::Photo));
    keep.folder = "Shoot";
    keep.structure = settings::FolderStructure::KeepCameraFolders;
    template_editor::TemplateRow destination = keep;
    destination.structure = settings::FolderStructure::Flatten;
    destination.into_folder = false;
    template_editor::TemplateRow bad_counter = destination;
    bad_counter.rename = true;
    bad_counter.name = "IMG_{counter}";
    bad_counter.counter_text = "12a";
    template_editor::TemplateRow renamed = bad_counter;
    renamed.counter_text = "0042";
    // While renaming is off, the name line shows the sample's own file name with a note. A counter
    // that cannot be read leaves the name empty and fills only its error; the folder line is still
    // answered. With "0042" the token gives IMG_0042 and the sample's extension is kept.
    for (const Case& c :
         {Case{"keep camera folders", keep, "Shoot/<camera folder>", "", "_DSC8983.ARW (the camera's names)", ""},
          Case{"into the destination", destination, "(the destination folder)", "", "_DSC8983.ARW (the camera's names)",
               ""},
          Case{"bad counter", bad_counter, "(the destination folder)", "", "",
               "The counter must be a number of up to 9 digits."},
          Case{"renamed", renamed, "(the destination folder)", "", "IMG_0042.ARW", ""}}) {
        SCOPED_TRACE(c.label);
        const ui::templates::TemplatePreviewValue preview = samples_.preview(TemplateRowValue(c.row), 0, "Wedding", 0);
        EXPECT_EQ(preview.folder(), c.folder);
        EXPECT_EQ(preview.folder_error(), c.folder_error);
        EXPECT_EQ(preview.name(), c.name);
        EXPECT_EQ(preview.name_error(), c.name_error);
    }
    // The part after "<" has to be a size. "2XB" has no known unit, and the message quotes just
    // that part rather than the whole rule.
    template_editor::TemplateRow bad_rules = keep;
    bad_rules.skip_folders = "AVCHD<2XB";
    EXPECT_EQ(samples_.skip_rules_error(TemplateRowValue(bad_rules), 0),
              QString::fromUtf8("Ignore folders: \u201C2XB\u201D isn't a size (e.g. 2MB)."));
    EXPECT_TRUE(samples_.skip_rules_error(TemplateRowValue(keep), 0).isEmpty());
}

TEST_F(TemplatesUi, PresetsAreListedMatchedSavedAndDeleted) {
    // The first row equals the built-in template; the edited one matches neither it nor a saved
    // preset, which is what brings up "Custom".
    const TemplateRowValue builtin = row_of(ui::templates::builtin_media_template(base::MediaType::Photo));
    const TemplateRowValue edited = builtin.with_folder("Elsewhere");
    save(wedding_template(), "Wedding");
    save(studio_template(), "Studio");

    struct Listing {
        std::string label;
        TemplateRowValue row;
        QStringList names;
        int index;
        bool has_preset;
    };
    // Picker rows are the built-in at 0, the saved presets from 1 in the order saved, then
    // "Custom" only when nothing matches. Studio, saved second, is therefore row 2, and "Custom"
    // is row 3. has_preset() is true only for rows that stand for a saved preset, so not for 0 or
    // 3.
    for (const Listing& c : {Listing{"built-in", builtin, {"Default", "Wedding", "Studio"}, 0, false},
                             Listing{"a preset", row_of(studio_template()), {"Default", "Wedding", "Studio"}, 2, true},
                             Listing{"no preset", edited, {"Default", "Wedding", "Studio", "Custom"}, 3, false}}) {
        SCOPED_TRACE(c.label);
        // The last argument stays 0 although presets have been saved since setup, so the current
        // list must be given whatever that number is.
        EXPECT_EQ(samples_.preset_names(c.row, 0, 0), c.names);
        EXPECT_EQ(samples_.preset_index(c.row, 0, 0), c.index);
        EXPECT_EQ(samples_.has_preset(0, c.index, 0), c.has_preset);
    }
    EXPECT_EQ(samples_.preset_names(edited, 1, 0), (QStringList{"Default", "Custom"})) << "other kinds keep their own";
    EXPECT_EQ(saved_names(), (std::vector<std::string>{"Wedding", "Studio"})) << "each save is on disk at once";

    // A name equal but for ASCII case replaces that preset in place, taking the new spelling.
    settings::MediaTemplate changed = wedding_template();
    changed.folder = "{year4}/Weddings";
    // The blanks around the name are trimmed before it is compared and stored, so this finds
    // "Wedding" and keeps its first place in the list.
    save(changed, "  wedding ");
    EXPECT_EQ(saved_names(), (std::vector<std::string>{"wedding", "Studio"}));
    EXPECT_EQ(settings::Settings::load(settings_path_).ingest.presets.photos.front().template_, changed);
    // A name of blanks only is empty once trimmed: the save is refused and the file stays as it
    // was.
    EXPECT_FALSE(samples_.save_preset(row_of(changed), 0, " \t "));
    EXPECT_EQ(saved_names(), (std::vector<std::string>{"wedding", "Studio"}));

    // Deleting picker row 1 removes every preset of that name; row 0 and rows past the end nothing.
    save(studio_template(), "Studio two");
    // Added directly, because save_preset() would replace the preset of the same name and a
    // duplicate could not come about. The list is now wedding, Studio, Studio two, wedding.
    settings_->ingest.presets.photos.push_back({"wedding", studio_template()});
    samples_.delete_preset(0, 0);
    // With four presets the picker rows 1 to 4 are taken, so 5 is the first row past them.
    samples_.delete_preset(0, 5);
    EXPECT_EQ(settings_->ingest.presets.photos.size(), 4u);
    // Row 1 is list entry 0, named "wedding". The fourth entry has the same name and goes with it,
    // which leaves two.
    samples_.delete_preset(0, 1);
    EXPECT_EQ(saved_names(), (std::vector<std::string>{"Studio", "Studio two"}));
    // Compares the presets of all types, so the deletion must have reached the file without
    // disturbing the others.
    EXPECT_EQ(settings::Settings::load(settings_path_).ingest.presets, settings_->ingest.presets);
}

// Loading a preset replaces the template but carries over the number already typed, written with
// the preset's digit count.
TEST_F(TemplatesUi, LoadingAPresetKeepsATypedStartValue) {
    save(studio_template(), "Studio");
    struct Case {
        std::string label;
        QString typed_counter;
        int index;
        QString counter, folder;
    };
    // "042" is read as 42 and written with Studio's four digits as "0042"; the default's three
    // digits turn "0042" into "042". "abc" has no number to keep, so the count starts at 1. With
    // one preset saved, row 2 is "Custom": it and -1 load nothing, and the row comes back
    // unchanged, even its unreadable counter.
    for (const Case& c :
         {Case{"typed start, preset digits", "0042", 1, "0042", "Studio/{month0}"},
          Case{"three digits typed", "042", 1, "0042", "Studio/{month0}"},
          Case{"unreadable counter", "abc", 1, "0001", "Studio/{month0}"},
          Case{"default", "0042", 0, "042", "{year4}/{month0} {monthname}/{project}"},
          Case{"custom row", "abc", 2, "abc", "Mine"}, Case{"negative row", "abc", -1, "abc", "Mine"}}) {
        SCOPED_TRACE(c.label);
        // The folder "Mine" differs from both templates that can be loaded, so the folder shows
        // whether a load took place.
        const TemplateRowValue typed = row_of(studio_template()).with_folder("Mine").with_counter_text(c.typed_counter);
        const TemplateRowValue loaded = samples_.load_preset(typed, 0, c.index);
        EXPECT_EQ(loaded.counter_text(), c.counter);
        EXPECT_EQ(loaded.folder(), c.folder);
    }
}

// Each type has its own built-in template; a window's kind past the last names audio's presets.
TEST_F(TemplatesUi, BuiltinTemplatesOfEachType) {
    using base::MediaType;
    EXPECT_EQ(ui::templates::builtin_media_template(MediaType::Photo).folder, "{year4}/{month0} {monthname}/{project}");
    EXPECT_EQ(ui::templates::builtin_media_template(MediaType::Video).folder,
              "{project}/{year4}-{month0}-{day0}/Video");
    EXPECT_EQ(ui::templates::builtin_media_template(MediaType::Audio).folder,
              "{project}/{year4}-{month0}-{day0}/Audio");
    // Kind 7 must be taken as audio here: compared with another type's built-in template, this row
    // would match nothing and "Custom" would follow "Default".
    EXPECT_EQ(samples_.preset_names(row_of(ui::templates::builtin_media_template(MediaType::Audio)), 7, 0),
              QStringList{"Default"});
}

TEST(TemplatesUiSaving, WithoutAPathPresetsLiveInMemory) {
    TempDir config;
    // The configuration folder is a temporary one, so a settings file written by mistake would
    // land there and make the last check fail.
    EnvGuard config_dir("REELWARDEN_CONFIG_DIR", config.path().string());
    auto settings = std::make_shared<settings::Settings>();
    ui::templates::TemplateSamples ingest(nullptr);
    ui::templates::TemplateSamples preferences(nullptr);
    ui::templates::setup(ingest, settings, std::nullopt);
    ui::templates::setup(preferences, settings, std::nullopt);
    ASSERT_TRUE(ingest.save_preset(row_of(wedding_template()), 0, "Wedding"));
    // Each window has its own samples but both hold the same settings object, so a preset saved
    // through one is listed by the other without any file between them.
    EXPECT_EQ(preferences.preset_names(row_of(wedding_template()), 0, 0), (QStringList{"Default", "Wedding"}));
    EXPECT_TRUE(fs::is_empty(config.path()));
}

// A failed write does not fail the save: save_preset() still returns true, the preset stays in
// memory, and the log alone tells of the error.
TEST(TemplatesUiSaving, AnUnwritableFolderIsLogged) {
    TempDir dir;
    base::logging::install({.filter = "info", .style = base::logging::Style::Never, .logs_folder = dir / "logs"});
    // A plain file stands where the settings folder would have to be. Unlike permission bits, this
    // also stops a test run as root.
    write_file(dir / "not-a-folder", "");
    const fs::path settings_path = dir / "not-a-folder/settings.json";
    auto settings = std::make_shared<settings::Settings>();
    ui::templates::TemplateSamples samples(nullptr);
    ui::templates::setup(samples, settings, settings_path);
    ASSERT_TRUE(samples.save_preset(row_of(wedding_template()), 0, "Wedding"));
    EXPECT_EQ(settings->ingest.presets.photos.size(), 1u) << "the change stays in memory";
    // Logged lines may still be buffered, so they are flushed before the file is read.
    base::logging::get("reelwarden::templates_ui")->flush();
    const std::string log = read_file(dir / "logs/reelwarden.log");
    // The text is matched up to the colon after the path; the reason that follows comes from the
    // system and may differ between machines.
    EXPECT_NE(log.find("ERROR reelwarden::templates_ui] cannot save settings to " + settings_path.string() + ": "),
              std::string::npos)
        << log;
}

}  // namespace
