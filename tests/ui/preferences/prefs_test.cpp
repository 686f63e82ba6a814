/*
 * Drives Prefs as its window does: a test sets properties and fires callbacks on
 * PreferencesWindowState, then compares the shared settings in memory, the settings read back from
 * the window and settings.json on disk. The fixture PrefsTest fills the shared settings and builds
 * Prefs around them, with desktop services replaced by recorders, so a dialog stays unanswered
 * until the test calls its stored handler. Page edits stay in the window until ok or apply, while
 * account saves, confirmed imports and the clearing of alerts or recent values save at once. Cache
 * jobs and bucket checks finish through the event loop, so tests run it before looking at their
 * results.
 */
#include "ui/preferences/prefs.h"

#include <QQuickWindow>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <latch>

#include "base/media_type.h"
#include "settings/choices.h"
#include "support/event_loop.h"
#include "support/fake_exiftool.h"
#include "support/gui_test_main.h"
#include "support/icc_fixture.h"
#include "support/keyring_session.h"
#include "support/local_s3.h"
#include "support/log_capture.h"
#include "support/stub_bucket.h"
#include "support/test_support.h"
#include "support/upload_fixture.h"
#include "template_editor/template_rows.h"
#include "ui/preferences/account_state_enum.h"
#include "ui/preferences/preferences_window_state.h"
#include "ui/templates/template_samples.h"
#include "ui/templates/templates_ui.h"
#include "ui/window_globals.h"

namespace reelwarden::ui::preferences {
namespace {

using testing::process_until;

// Overrides only what the tests vary. The tests below count on the shared test account being
// connected already, and the stale check test clears that flag itself.
settings::CloudAccount account_of(const std::string& id, const std::string& endpoint, const std::string& bucket) {
    settings::CloudAccount account = testing::test_account(endpoint, "key");
    account.id = id;
    account.provider = settings::CloudProvider::AmazonS3;  // the provider the Cloud page lists first
    account.bucket = bucket;
    return account;
}

// Settings far from the defaults on every page.
settings::Settings unusual_settings() {
    settings::Settings s;
    settings::Preferences& p = s.preferences;
    p.startup = settings::StartupAction::RestoreSession;
    p.on_mount = settings::MountAction::Nothing;
    p.appearance = settings::Appearance::Dark;
    p.notify_finished = false;
    p.notify_auto_hide = false;
    p.auto_source = false;
    p.source_names = "CARD*;X";
    p.volume_double_click = settings::VolumeDoubleClick::Source;
    p.remember_dests = false;
    p.delete_to_bin = false;
    p.extension_case = settings::ExtensionCase::Upper;
    p.cell_lines = 2;
    // Neither this list nor recent_values has a field that the window edits line by line, so a
    // round trip must carry both over from the settings passed in.
    p.suppressed_alerts = {"eject"};
    s.ingest.unmount_after = false;
    s.ingest.verification = settings::Verification::Source;
    s.ingest.templates.video.folder = "{project}/Clips";
    s.ingest.templates.video.rename = true;
    // Positional, in the order that EveryFieldChangedInTheWindowIsSaved spells out by name:
    // move_same_volume, checksums, include_logs, log_format, override_verification, override_mode,
    // override_names.
    s.transfers = {true, false, false, settings::LogFormat::Csv, true, settings::Verification::Transfer, "B*"};
    s.cloud.include_xmp = false;
    s.cache.location = settings::StoredPath("/srv/cache");
    s.cache.size_mb = 2048;
    s.cache.reserve_mb = 300;
    s.cache.empty_on_exit = true;
    s.cache.expire = false;
    s.cache.expire_days = 30;
    s.cache.memory_percent = 35;
    s.cache.sort_expire = false;
    s.cache.sort_expire_days = 7;
    s.color.default_profile = "Display P3";
    s.color.manage_previews = false;
    s.color.embed_in_jpegs = false;
    // The leading spaces and the empty last line have to survive a round trip: contact sheet lines
    // are neither trimmed nor dropped, unlike the source names.
    s.cell_rows = {"{stem}", "  {iso}", ""};
    s.video_rows = {"{scene}", "{take}", "{fps}"};
    s.recent_values = {{"city", {"Oslo"}}};
    return s;
}

// What the service stubs were asked, in order. A stub pushes the request and its handler together,
// so handlers[i] answers dialogs[i] and confirm_handlers[i] answers confirmations[i]. Calling a
// handler plays the user: a path or nullopt for a file dialog, true or false for a confirmation.
struct Answers {
    std::vector<shell::FileDialogRequest> dialogs;
    std::vector<shell::FileDialogHandler> handlers;
    std::vector<shell::Message> messages;
    std::vector<shell::Confirmation> confirmations;
    std::vector<std::function<void(bool)>> confirm_handlers;
};

class PrefsTest : public ::testing::Test {
protected:
    // Each test starts from default settings; one that needs others calls make_prefs again, which
    // replaces this first Prefs.
    void SetUp() override { make_prefs(settings::Settings{}); }

    // Assigns into the existing Settings object instead of replacing the pointer, then builds a
    // new Prefs on the same engine, so state() still finds the object in use. The recorded
    // answers, the secrets and the applied count are not cleared, so they add up over several
    // calls within one test.
    void make_prefs(settings::Settings initial) {
        *settings = std::move(initial);
        prefs = std::make_shared<Prefs>(
            window_global<PreferencesWindowState>(engine), [this] { return &window; }, settings, settings_path,
            std::vector<std::filesystem::path>{installed_profiles});
        // Returns without answering, as a dialog that is still open would. The test decides later
        // whether, and how often, to call the stored handler.
        prefs->services.file_dialog = [this](const shell::FileDialogRequest& request,
                                             shell::FileDialogHandler handler) {
            answers.dialogs.push_back(request);
            answers.handlers.push_back(std::move(handler));
        };
        prefs->services.message = [this](const shell::Message& message) { answers.messages.push_back(message); };
        prefs->services.confirm = [this](const shell::Confirmation& confirmation, std::function<void(bool)> handler) {
            answers.confirmations.push_back(confirmation);
            answers.confirm_handlers.push_back(std::move(handler));
        };
        // Stands in for the keyring and always succeeds, so the account tests can look a secret up
        // by account id in the map.
        prefs->services.store_secret = [this](const std::string& id, const std::string& secret) {
            secrets[id] = secret;
            return std::expected<void, std::string>();
        };
        prefs->services.delete_secrets = [this](const std::string& id) { secrets.erase(id); };
        // A fixed clock makes new account ids predictable: 0xabc gives "acct-abc", and where that
        // id is taken the next one is "acct-abd".
        prefs->services.now_nanos = [] { return std::uint64_t{0xabc}; };
        // Counts the times settings were applied, so a test can tell an apply that changed
        // something from one that found nothing to do.
        prefs->set_on_applied([this] { ++applied; });
        register_callbacks(prefs, window_global<templates::TemplateSamples>(engine),
                           std::filesystem::path("/home/u/.cache/Reelwarden/cache"));
    }

    PreferencesWindowState& state() { return window_global<PreferencesWindowState>(engine); }
    // Means "something was saved" only while the test has not written settings.json itself, as the
    // export test does.
    bool saved() const { return std::filesystem::exists(*settings_path); }
    // Reads the file afresh, so it shows what reached the disk and not what the shared object
    // holds.
    settings::Settings saved_settings() const { return settings::Settings::load(*settings_path); }
    // Runs the event loop until neither cache job is busy. A failed ASSERT here returns from this
    // helper only: the calling test is marked as failed but carries on.
    void wait_idle() {
        ASSERT_TRUE(process_until([&] { return !state().disk_cache_busy() && !state().sort_cache_busy(); }));
    }

    // The folders come before the paths built from them, since members are initialised in order of
    // declaration; they are also destroyed last, after the members that use files in them.
    testing::TempDir config;
    testing::TempDir data;
    // The one folder of installed colour profiles: the machine's own folders hold whatever its packages brought.
    const std::filesystem::path installed_profiles = data.path() / "color" / "icc";
    std::optional<std::filesystem::path> settings_path = config.path() / "settings.json";
    // Shared with Prefs, so a test sees changes made in memory without reading the file.
    std::shared_ptr<settings::Settings> settings = std::make_shared<settings::Settings>();
    // Declared before prefs, so the fixture lets go of its Prefs while the engine and the window
    // are still alive.
    QQmlEngine engine;  // the window's, which holds its records
    QQuickWindow window;
    std::shared_ptr<Prefs> prefs;
    Answers answers;
    std::map<std::string, std::string> secrets;
    int applied = 0;
};

TEST_F(PrefsTest, FillingThenReadingBackGivesTheStoredSettings) {
    make_prefs(unusual_settings());
    // Page -1 asks for no particular page: the window keeps the last one shown.
    prefs->show(-1);
    // The argument supplies whatever the window has no field for, so full equality also covers the
    // suppressed alerts and the recent values.
    EXPECT_EQ(prefs->settings_from_window(*settings), *settings);
    EXPECT_FALSE(state().settings_changed());
    // With default settings as the base, the stored lines can only have come from the window.
    EXPECT_EQ(prefs->settings_from_window(settings::Settings{}).cell_rows, settings->cell_rows);
    EXPECT_EQ(state().text_line_2(), "  {iso}");
    // The choice is an index that starts at 0, so two lines are choice 1.
    EXPECT_EQ(state().cell_lines_choice(), 1);
    EXPECT_EQ(state().cache_size_text(), "2048");
    // The built-in profiles head the list, and "Display P3" is the fourth of them, hence index 3.
    EXPECT_EQ(state().selected_profile(), 3);
    EXPECT_EQ(state().default_cache_folder(), "/home/u/.cache/Reelwarden/cache");
}

// A cache folder whose name is not UTF-8 shows with U+FFFD; reading the window back keeps that very folder.
TEST_F(PrefsTest, ACacheFolderWhoseNameIsNotUtf8ReadsBackAsItself) {
    settings::Settings stored = unusual_settings();
    // The byte E9 is followed by "t" and then by the end of the name, never by a continuation
    // byte, so neither one forms valid UTF-8.
    stored.cache.location = settings::StoredPath(std::filesystem::path("/srv/cache \xE9t\xE9"));
    make_prefs(stored);
    prefs->show(-1);
    // Each bad byte shows as one U+FFFD. The bytes can't be recovered from that text, so the
    // equality below holds only if an untouched field keeps the stored path.
    EXPECT_EQ(state().cache_location(), QStringLiteral("/srv/cache \uFFFDt\uFFFD"));
    EXPECT_EQ(prefs->settings_from_window(*settings), *settings);
    EXPECT_FALSE(state().settings_changed());
}

TEST_F(PrefsTest, ShowingKeepsTheLastPageAndDropsCancelledEdits) {
    prefs->show(-1);
    EXPECT_EQ(state().selected_page(), 0);
    // Naming page 6 once is enough: the next show(-1) stays there, while the first one in this
    // test began on page 0.
    prefs->show(6);
    prefs->show(-1);
    EXPECT_EQ(state().selected_page(), 6);
    state().set_cache_size_text("4096");
    // Setting a property doesn't announce an edit by itself; this callback is what a page fires
    // afterwards, and it brings settings_changed up to date.
    state().setting_edited();
    EXPECT_TRUE(state().settings_changed());
    state().cancel();
    EXPECT_FALSE(window.isVisible());
    prefs->show(-1);
    // 1024 is the stored size, so show fills the fields from the settings again and the cancelled
    // 4096 is gone.
    EXPECT_EQ(state().cache_size_text(), "1024");
    EXPECT_FALSE(state().settings_changed());
    EXPECT_FALSE(saved());
}

TEST_F(PrefsTest, NumberFieldsReadBackAsTheRulesSay) {
    prefs->show(6);
    struct Case {
        QString size, days;
        std::uint32_t size_mb, expire_days;
    };
    // A number is trimmed, then brought into range: " 50 " becomes the least size of 100 and "0"
    // the least of 1 day, while 4194304 and 400 drop to 4194303 and 365. A leading plus is
    // allowed, so "+7" gives 7 days but a size of 100. Text that is no such number, like "-7",
    // "12a", "+" or nothing at all, gives 1024 and 5 instead of the lower limit.
    for (const Case& c : {Case{" 50 ", "0", 100, 1}, Case{"4194304", "400", 4194303, 365}, Case{"+7", "+7", 100, 7},
                          Case{"-7", "-7", 1024, 5}, Case{"12a", "", 1024, 5}, Case{"", "+", 1024, 5}}) {
        state().set_cache_size_text(c.size);
        state().set_cache_expire_days_text(c.days);
        const settings::Settings read = prefs->settings_from_window(*settings);
        EXPECT_EQ(read.cache.size_mb, c.size_mb) << c.size.toStdString();
        EXPECT_EQ(read.cache.expire_days, c.expire_days) << c.days.toStdString();
    }
    // The percentage is a number and not text, so it is only clamped to 0 to 100: 150 is read as
    // 100 and -5 as 0.
    for (const auto& [percent, stored] : {std::pair{150, 100}, std::pair{-5, 0}}) {
        state().set_memory_percent(percent);
        EXPECT_EQ(prefs->settings_from_window(*settings).cache.memory_percent, stored);
    }
    // A Qt combo box reports -1 when nothing is chosen, and 9 lies past the end of these lists.
    // Both read back as a fixed choice and not as the nearest one.
    for (const int index : {-1, 9}) {
        state().set_appearance(index);
        state().set_startup_action(index);
        state().set_verification(index);
        const settings::Settings read = prefs->settings_from_window(*settings);
        EXPECT_EQ(read.preferences.appearance, settings::Appearance::System);
        EXPECT_EQ(read.preferences.startup, settings::StartupAction::Nothing);
        EXPECT_EQ(read.ingest.verification, settings::Verification::SourceAndDestination);
    }
}

// Every field changed from its default in the window, as its pages write them, reaches settings.json with OK:
// the saved file, read on its own, holds each change.
TEST_F(PrefsTest, EveryFieldChangedInTheWindowIsSaved) {
    // SetUp has already built Prefs, so the new profile reaches the list only because show reads
    // the folder again.
    testing::write_file(installed_profiles / "studio.icc", testing::srgb_described({{"en", "US", "Studio"}}));
    // Built by hand beside the edits below and never taken from the window, so a field that is
    // lost or mixed up on the way shows as a difference at the end.
    settings::Settings expected;
    prefs->show(0);

    // General
    state().set_startup_action(settings::startup_action_choices.index_of(settings::StartupAction::RestoreSession));
    // The window holds indexes into the choice tables; index_of gives the index of a value, so the
    // test doesn't depend on the order of a table.
    state().set_mount_action(settings::mount_action_choices.index_of(settings::MountAction::Nothing));
    state().set_appearance(settings::appearance_choices.index_of(settings::Appearance::Dark));
    state().set_notify_finished(false);
    state().set_notify_auto_hide(false);
    state().set_auto_source(false);
    // The spaces around the names are trimmed: " CARD*;X " is saved as "CARD*;X".
    state().set_source_names(" CARD*;X ");
    state().set_unmount_after(false);
    state().set_volume_double_click(
        settings::volume_double_click_choices.index_of(settings::VolumeDoubleClick::Source));
    state().set_remember_dests(false);
    state().setting_edited();
    // A reference into expected, used again further down for the preferences that sit on the
    // Contact sheet and Files & cache pages.
    settings::Preferences& p = expected.preferences;
    p.startup = settings::StartupAction::RestoreSession;
    p.on_mount = settings::MountAction::Nothing;
    p.appearance = settings::Appearance::Dark;
    p.notify_finished = false;
    p.notify_auto_hide = false;
    p.auto_source = false;
    p.source_names = "CARD*;X";
    expected.ingest.unmount_after = false;
    p.volume_double_click = settings::VolumeDoubleClick::Source;
    p.remember_dests = false;

    // Templates: each kind's row as its editor hands it over.
    for (const int kind : {0, 1, 2}) {
        // Choosing a kind comes first, as the edited template belongs to the kind chosen at that
        // moment.
        state().choose_template_kind(kind);
        // Puts the kind's number into each text, so a template stored under the wrong kind can't
        // pass for the right one.
        const std::string tag = std::to_string(kind);
        state().set_edited_template(templates::TemplateRowValue(template_editor::TemplateRow{
            .counter_text = "004" + tag,
            .folder = "Kind " + tag + "/{project}",
            .name = "Shoot" + tag + "_{counter}",
            .skip_files = "*.THM" + tag,
            .skip_folders = "MISC" + tag,
            .into_folder = false,
            .structure = settings::FolderStructure::KeepCameraFolders,
            .rename = true,
            .restart = false,
        }));
        // Moves the edited row into the row of its kind; it has to run before the next turn
        // chooses another kind.
        state().keep_edited_template();
        state().setting_edited();
        settings::MediaTemplate& tpl = base::of_type(expected.ingest.templates, base::media_type_nearest(kind));
        // The counter text yields two values, the number and its width: "0042" for kind 2 becomes
        // counter 42 with counter_digits 4, so the leading zeros aren't lost.
        tpl = {.structure = settings::FolderStructure::KeepCameraFolders,
               .into_folder = false,
               .folder = "Kind " + tag + "/{project}",
               .rename = true,
               .name = "Shoot" + tag + "_{counter}",
               .counter = static_cast<std::uint32_t>(40 + kind),
               .counter_digits = 4,
               .restart = false,
               .skip_files = "*.THM" + tag,
               .skip_folders = "MISC" + tag};
    }

    // Transfers and Cloud
    state().set_move_same_volume(true);
    state().set_checksums(false);
    state().set_include_logs(false);
    state().set_log_format(settings::log_format_choices.index_of(settings::LogFormat::Csv));
    // The general mode and the override mode share one choice table. They get different values
    // here, so a mix-up of the two fields would show.
    state().set_verification(settings::verification_choices.index_of(settings::Verification::Source));
    state().set_override_verification(true);
    state().set_override_mode(settings::verification_choices.index_of(settings::Verification::Transfer));
    state().set_override_names("B*");
    state().set_include_xmp(false);
    state().setting_edited();
    expected.transfers = {.move_same_volume = true,
                          .checksums = false,
                          .include_logs = false,
                          .log_format = settings::LogFormat::Csv,
                          .override_verification = true,
                          .override_mode = settings::Verification::Transfer,
                          .override_names = "B*"};
    expected.ingest.verification = settings::Verification::Source;
    expected.cloud.include_xmp = false;

    // Contact sheet: the lines of each kind, shown one kind at a time.
    state().set_cell_lines_choice(0);
    // Indexed by kind: 0 is cell_rows, 1 is video_rows and 2 is audio_rows.
    const std::array<settings::TextRows*, 3> rows{&expected.cell_rows, &expected.video_rows, &expected.audio_rows};
    for (const int kind : {0, 1, 2}) {
        // The window has one set of three line fields for all kinds. The kind is switched before
        // they are filled, or the text would go to the kind shown before.
        state().text_kind_chosen(kind);
        const std::string tag = std::to_string(kind);
        *rows[static_cast<std::size_t>(kind)] = {"first " + tag, "second " + tag, "third " + tag};
        state().set_text_line_1(QString::fromStdString("first " + tag));
        state().set_text_line_2(QString::fromStdString("second " + tag));
        state().set_text_line_3(QString::fromStdString("third " + tag));
        state().setting_edited();
    }
    // Choice 0, set above, stands for one line.
    p.cell_lines = 1;

    // Files & cache
    state().set_delete_to_bin(false);
    state().set_extension_case(settings::extension_case_choices.index_of(settings::ExtensionCase::Upper));
    state().set_cache_location("/srv/cache");
    state().set_cache_size_text("2048");
    // The sizes and days are typed as text and saved as numbers, in contrast to memory_percent,
    // which is a number in the window too.
    state().set_cache_reserve_text("300");
    state().set_empty_on_exit(true);
    state().set_cache_expire(false);
    state().set_cache_expire_days_text("30");
    state().set_memory_percent(35);
    state().set_sort_expire(false);
    state().set_sort_expire_days_text("7");
    state().setting_edited();
    p.delete_to_bin = false;
    p.extension_case = settings::ExtensionCase::Upper;
    expected.cache = {.location = settings::StoredPath("/srv/cache"),
                      .size_mb = 2048,
                      .reserve_mb = 300,
                      .empty_on_exit = true,
                      .expire = false,
                      .expire_days = 30,
                      .memory_percent = 35,
                      .sort_expire = false,
                      .sort_expire_days = 7};

    // Color Profiles
    state().set_selected_profile(static_cast<int>(state().profile_names().indexOf("Studio")));
    state().set_manage_thumbnails(false);
    state().set_manage_previews(false);
    state().set_embed_in_jpegs(false);
    state().setting_edited();
    // A profile found in a folder is stored with its path as well as its name, though the window
    // was given only its index.
    expected.color = {.default_profile = "Studio",
                      .default_profile_path = settings::StoredPath(installed_profiles / "studio.icc"),
                      .manage_thumbnails = false,
                      .manage_previews = false,
                      .embed_in_jpegs = false};

    EXPECT_TRUE(state().settings_changed());
    state().ok();
    ASSERT_TRUE(saved());
    // Loading the file and writing it out as JSON again covers both directions, so a field that
    // saving or loading leaves out is caught as well.
    EXPECT_EQ(saved_settings().to_json().value(), expected.to_json().value());
}

TEST_F(PrefsTest, EditingBackDisablesApplyAndApplyWithoutChangeSavesNothing) {
    prefs->show(0);
    state().set_notify_finished(false);
    state().setting_edited();
    EXPECT_TRUE(state().settings_changed());
    // Changes are found by comparison with the stored settings and not by a flag that stays set,
    // so putting the old value back clears settings_changed.
    state().set_notify_finished(true);
    state().setting_edited();
    EXPECT_FALSE(state().settings_changed());

    // Gives apply a cache to measure. The test puts no thumbnails in it, so the measurement ends
    // with the text for an empty cache.
    auto disk = std::make_shared<thumbs::DiskCache>(config.path() / "thumbs", thumbs::DiskCacheLimits{});
    prefs->set_disk_cache(disk);
    state().set_disk_cache_status("old");
    // With nothing changed, apply neither writes the file nor calls the applied handler, yet it
    // still measures the cache and so replaces the "old" status.
    state().apply();
    EXPECT_FALSE(saved());
    EXPECT_EQ(applied, 0);
    EXPECT_TRUE(state().disk_cache_busy());  // measured again
    wait_idle();
    EXPECT_EQ(state().disk_cache_status(), "The disk cache is empty.");

    // No setting_edited follows: ok reads the window itself, so an edit that was never announced
    // is saved too.
    state().set_remember_dests(false);
    state().ok();
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(saved_settings().preferences.remember_dests);
    EXPECT_FALSE(settings->preferences.remember_dests);
    // Lets a measurement that ok may have started end before the fixture is taken down.
    wait_idle();
}

TEST_F(PrefsTest, ResetToDefaultsPerPage) {
    make_prefs(unusual_settings());
    prefs->show(-1);
    // A reset of page 1 applies to the template kind shown, here video, and leaves the photo
    // template as stored.
    state().set_template_kind(1);
    state().reset_to_defaults(1);
    const settings::Settings templates = prefs->settings_from_window(*settings);
    // The local variable templates doesn't hide the namespace here: a name in front of :: is
    // looked up among namespaces and types only.
    EXPECT_EQ(templates.ingest.templates.video, templates::builtin_media_template(base::MediaType::Video));
    EXPECT_EQ(templates.ingest.templates.photos, settings->ingest.templates.photos);
    EXPECT_TRUE(state().settings_changed());

    // Showing again fills the window from the settings and so drops the template reset. Page 4 has
    // nothing to reset, so settings_changed stays false after the next call.
    prefs->show(-1);
    state().reset_to_defaults(4);
    EXPECT_FALSE(state().settings_changed());
    state().reset_to_defaults(3);
    const settings::Settings cloud = prefs->settings_from_window(*settings);
    EXPECT_TRUE(cloud.cloud.include_xmp);
    // Page 3 resets include_xmp but must keep the accounts. On a mismatch this reports a plain
    // failure and doesn't print the accounts.
    cloud.cloud.accounts == settings->cloud.accounts ? SUCCEED() : ADD_FAILURE();
    state().reset_to_defaults(6);
    EXPECT_EQ(prefs->settings_from_window(*settings).cache, settings::CacheSettings{});
    // Resets change the window alone; without ok or apply the file isn't written.
    EXPECT_FALSE(saved());
}

// A page's Reset shows the defaults of the settings on that page and of no other page.
TEST_F(PrefsTest, EachPagesResetRestoresItsOwnSettingsOnly) {
    const settings::Settings d;
    struct Case {
        int page;
        std::function<void(settings::Settings&)> reset;
    };
    // Pairs a page with the settings its reset should restore. Page 1 is missing because its reset
    // depends on the template kind shown, which ResetToDefaultsPerPage covers. The pages don't
    // follow the layout of the structs: unmount_after is stored under ingest but belongs to page
    // 0, while delete_to_bin and extension_case are stored under preferences but belong to page 6.
    for (const Case& c : {
             Case{0,
                  [&](settings::Settings& s) {
                      settings::Preferences& p = s.preferences;
                      p.startup = d.preferences.startup;
                      p.on_mount = d.preferences.on_mount;
                      p.appearance = d.preferences.appearance;
                      p.notify_finished = d.preferences.notify_finished;
                      p.notify_auto_hide = d.preferences.notify_auto_hide;
                      p.auto_source = d.preferences.auto_source;
                      p.source_names = d.preferences.source_names;
                      p.volume_double_click = d.preferences.volume_double_click;
                      p.remember_dests = d.preferences.remember_dests;
                      s.ingest.unmount_after = d.ingest.unmount_after;
                  }},
             Case{2,
                  [&](settings::Settings& s) {
                      s.transfers = d.transfers;
                      s.ingest.verification = d.ingest.verification;
                  }},
             Case{3, [&](settings::Settings& s) { s.cloud.include_xmp = d.cloud.include_xmp; }},
             Case{4, [](settings::Settings&) {}},
             Case{5,
                  [&](settings::Settings& s) {
                      s.preferences.cell_lines = d.preferences.cell_lines;
                      s.cell_rows = d.cell_rows;
                      s.video_rows = d.video_rows;
                      s.audio_rows = d.audio_rows;
                  }},
             Case{6,
                  [&](settings::Settings& s) {
                      s.cache = d.cache;
                      s.preferences.delete_to_bin = d.preferences.delete_to_bin;
                      s.preferences.extension_case = d.preferences.extension_case;
                  }},
             Case{7, [&](settings::Settings& s) { s.color = d.color; }},
         }) {
        SCOPED_TRACE(c.page);
        // Starts each case afresh, so the reset of one page can't hide a fault in the next.
        make_prefs(unusual_settings());
        prefs->show(-1);
        state().text_kind_chosen(1);  // the lines of every kind are reset, not only those shown
        state().reset_to_defaults(c.page);
        // Begins as the unusual settings and takes over only this page's defaults, so a reset that
        // reaches into another page fails as surely as one that misses a field.
        settings::Settings expected = *settings;
        c.reset(expected);
        EXPECT_EQ(prefs->settings_from_window(*settings).to_json().value(), expected.to_json().value());
    }
    EXPECT_FALSE(saved());
}

TEST_F(PrefsTest, ResettingAlertsSavesAndKeepsPendingEdits) {
    make_prefs(unusual_settings());
    prefs->show(0);
    EXPECT_TRUE(state().has_suppressed_alerts());
    state().set_source_names("EDITED");
    state().setting_edited();
    // Saves at once without ok, and writes the stored settings with the alerts cleared, not the
    // contents of the window. The pending name therefore stays out of the file.
    state().reset_alerts();
    EXPECT_FALSE(state().has_suppressed_alerts());
    EXPECT_TRUE(saved_settings().preferences.suppressed_alerts.empty());
    EXPECT_EQ(saved_settings().preferences.source_names, "CARD*;X");
    EXPECT_EQ(state().source_names(), "EDITED");
    // "EDITED" still differs from the stored "CARD*;X", so the edit is waiting for ok or apply.
    EXPECT_TRUE(state().settings_changed());
}

TEST_F(PrefsTest, PreviewsAndTheKindSwitch) {
    prefs->show(5);
    struct Case {
        int kind;
        QString expected;
    };
    // A token without a value for the kind previews as an en dash, as {scene} does for kind 0.
    // Kinds out of range go to the nearest one: -1 acts as 0 and 7 as 2.
    for (const Case& c : {Case{0, "\u2013"}, Case{1, "12A"}, Case{2, "12A"}, Case{-1, "\u2013"}, Case{7, "12A"}})
        EXPECT_EQ(state().text_line_preview("{scene}", c.kind), c.expected) << c.kind;
    // {circled} heads no list of kind 0 or 1 here; kind 7 finds it because it is taken as kind 2,
    // whose token list ends with it.
    EXPECT_EQ(state().text_line_preview("{circled}", 7), "Circled");
    EXPECT_EQ(state().text_line_preview("plain", 1), "plain");

    // Left unannounced on purpose of the check below: switching kinds has to put the shown lines
    // away by itself, or this text would be gone on the return to kind 0.
    state().set_text_line_1("{stem} edited");
    state().text_kind_chosen(2);
    EXPECT_EQ(state().text_line_1(), QString::fromStdString(settings->audio_rows[0]));
    EXPECT_EQ(state().text_tokens().rows().back().key, "circled");
    state().text_kind_chosen(0);
    EXPECT_EQ(state().text_line_1(), "{stem} edited");
    EXPECT_EQ(prefs->settings_from_window(*settings).cell_rows[0], "{stem} edited");
}

TEST_F(PrefsTest, AnInvalidTemplateRowStoresNothingAndIsShown) {
    prefs->show(0);
    // A copy of the third row, which belongs to kind 2; nothing changes until set_row puts it
    // back.
    template_editor::TemplateRow bad = state().template_rows().rows()[2].row();
    // The brace is never closed, so the folder can't be read as a template.
    bad.folder = "{nonsense";
    state().template_rows().set_row(2, templates::TemplateRowValue(bad));
    state().setting_edited();
    // A row that can't be stored still counts as a change, so the buttons that depend on
    // settings_changed stay usable and ok can point to the problem.
    EXPECT_TRUE(state().settings_changed());
    // The refusal is complete: nothing is saved or applied. The window goes from page 0 to the
    // Templates page with kind 2 chosen, and the bad text stays in the editor to be corrected.
    state().ok();
    EXPECT_FALSE(saved());
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(state().selected_page(), 1);
    EXPECT_EQ(state().template_kind(), 2);
    EXPECT_EQ(state().edited_template().row(), bad);
}

TEST_F(PrefsTest, ExportTakesTheWindowsEditsAndLeavesSettingsJsonAlone) {
    // Puts a settings.json in place first, so its bytes can be compared after the export.
    settings->save(*settings_path).value();
    const std::string before = testing::read_file(*settings_path);
    prefs->show(0);
    state().set_source_names("EXPORTED");
    state().export_settings();
    ASSERT_EQ(answers.dialogs.size(), 1u);
    EXPECT_EQ(answers.dialogs[0].title, "Export settings");
    const auto file = config.path() / "out" / "Reelwarden settings.json";
    // The test doesn't create the folder "out", so the export has to do it.
    answers.handlers[0](file);
    EXPECT_EQ(settings::Settings::load(file).preferences.source_names, "EXPORTED");
    EXPECT_EQ(testing::read_file(*settings_path), before);
    EXPECT_EQ(state().source_names(), "EXPORTED");

    // Answers the same dialog a second time, now with a path in /proc, where no folder can be
    // created. The failure must end in a message.
    answers.handlers[0](std::filesystem::path("/proc/no/such/place.json"));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].title, "Settings not exported");
}

TEST_F(PrefsTest, ImportRefusesWhatIsNoSettingsFileWithTheExactText) {
    struct Case {
        std::string name, bytes, reason;
    };
    const std::string prefix = "the file has a value Reelwarden can't use: ";
    // Empty text and trailing characters are both "not JSON", while valid JSON without any known
    // settings gets a reason of its own. For a known field with a bad value only the start of the
    // reason is compared, as details follow it.
    for (const Case& c :
         {Case{"empty.json", "", "the file is not JSON"}, Case{"trail.json", "{}x", "the file is not JSON"},
          Case{"array.json", "[1]", "the file is not a Reelwarden settings file"},
          Case{"foo.json", "{\"foo\":1}", "the file is not a Reelwarden settings file"},
          Case{"look.json", "{\"preferences\":{\"appearance\":\"Purple\"}}", prefix}}) {
        SCOPED_TRACE(c.name);
        // The recorded messages outlive a turn of the loop, so they are cleared for the count of
        // one to hold.
        answers.messages.clear();
        const auto file = config.path() / c.name;
        testing::write_file(file, c.bytes);
        prefs->import_settings_file(file);
        ASSERT_EQ(answers.messages.size(), 1u);
        EXPECT_EQ(answers.messages[0].title, "Settings not imported");
        EXPECT_TRUE(answers.messages[0].text.starts_with("\u201C" + c.name + "\u201D wasn't imported: " + c.reason))
            << answers.messages[0].text;
        EXPECT_TRUE(answers.messages[0].text.ends_with(".\n\nYour settings are unchanged."))
            << answers.messages[0].text;
        // A refused file is reported before any question is put, so the user is never asked to
        // replace settings with something unusable.
        EXPECT_TRUE(answers.confirmations.empty());
    }
    answers.messages.clear();
    prefs->import_settings_file(config.path() / "missing.json");
    ASSERT_EQ(answers.messages.size(), 1u);
    // The rest of this reason describes the read error, so only the fixed part is looked for.
    EXPECT_NE(answers.messages[0].text.find("wasn't imported: cannot read the file: "), std::string::npos);
    EXPECT_FALSE(saved());
}

TEST_F(PrefsTest, AConfirmedImportReplacesEverythingAndReachesTheQueue) {
    settings::CloudAccount known = account_of("acct-1", "http://127.0.0.1:1", "known");
    settings::CloudAccount stranger = known;
    // Otherwise equal to the known account, connected flag included, so the id alone sets the two
    // apart.
    stranger.id = "acct-2";
    settings::Settings before = unusual_settings();
    before.cloud.accounts = {known};
    make_prefs(before);
    const auto queue = testing::test_queue(known, std::nullopt);
    prefs->set_upload_queue(queue);
    int accounts_handler = 0;
    prefs->set_on_accounts_changed([&] { ++accounts_handler; });
    prefs->show(0);

    settings::Settings imported_source;
    imported_source.cache.size_mb = 4096;
    imported_source.cloud.accounts = {known, stranger};
    const auto file = config.path() / "cache-only.json";
    // The file has just a cache and a cloud section. An import doesn't merge: whatever the file
    // leaves out goes back to its default, as the checks on preferences and cell_rows show.
    testing::write_file(file, "{\"cache\":{\"size_mb\":4096},\"cloud\":" +
                                  nlohmann::json(imported_source.to_value().value()["cloud"]).dump() + "}");

    state().set_source_names("PENDING");
    prefs->import_settings_file(file);
    ASSERT_EQ(answers.confirmations.size(), 1u);
    EXPECT_EQ(answers.confirmations[0].confirm_label, "Replace");
    answers.confirm_handlers[0](false);  // Cancel keeps everything
    EXPECT_EQ(state().source_names(), "PENDING");
    EXPECT_EQ(*settings, before);

    prefs->import_settings_file(file);
    // The second import asked again, so its handler is at index 1; the refused one remains at
    // index 0.
    answers.confirm_handlers[1](true);
    EXPECT_EQ(settings->cache.size_mb, 4096u);
    EXPECT_EQ(settings->preferences, settings::Preferences{});
    EXPECT_EQ(settings->cell_rows, settings::Settings{}.cell_rows);
    ASSERT_EQ(settings->cloud.accounts.size(), 2u);
    // An imported account stays connected only if it was known here before. The stranger arrives
    // disconnected, although the file says it is connected.
    EXPECT_TRUE(settings->cloud.accounts[0].connected);
    EXPECT_FALSE(settings->cloud.accounts[1].connected);
    EXPECT_EQ(saved_settings(), *settings);
    // The queue learns of the import at once, and just the connected account counts there.
    EXPECT_EQ(queue->connected_accounts(), std::vector<std::string>{"acct-1"});
    // Both handlers ran once although import was called twice, so the cancelled import reached
    // neither.
    EXPECT_EQ(accounts_handler, 1);
    EXPECT_EQ(applied, 1);
    // The window is filled from the new settings, which drops the pending edit.
    EXPECT_EQ(state().source_names(), QString::fromStdString(settings::Preferences{}.source_names));
}

TEST_F(PrefsTest, CacheStatusAndBusyFlags) {
    const auto disk_dir = config.path() / "thumbs";
    auto disk = std::make_shared<thumbs::DiskCache>(disk_dir, thumbs::DiskCacheLimits{});
    prefs->set_disk_cache(disk);
    std::filesystem::create_directories(disk_dir);
    testing::write_file(disk_dir / "0123456789abcdef.jpg", "x");
    // The argument chooses the job: false measures the cache, true empties it.
    prefs->empty_disk_cache(false);
    prefs->empty_disk_cache(true);  // dropped: a task runs
    EXPECT_TRUE(state().disk_cache_busy());
    wait_idle();
    EXPECT_EQ(state().disk_cache_status(), "In use: 1 B for 1 thumbnail.");
    // The file is still there, which proves that the second call was dropped and not queued behind
    // the measurement.
    EXPECT_TRUE(std::filesystem::exists(disk_dir / "0123456789abcdef.jpg"));

    // Files ending in .peaks count as thumbnails too: 1 byte and 2 bytes make "3 B for 2
    // thumbnails".
    testing::write_file(disk_dir / "00000000000000aa.peaks", "yz");
    prefs->empty_disk_cache(false);
    wait_idle();
    EXPECT_EQ(state().disk_cache_status(), "In use: 3 B for 2 thumbnails.");
    state().empty_disk_cache();
    // This text is set before the job reports back, so it can be read without running the event
    // loop.
    EXPECT_EQ(state().disk_cache_status(), "Emptying…");
    wait_idle();
    EXPECT_EQ(state().disk_cache_status(), "Emptied: removed 2 thumbnails (3 B).");
    state().empty_disk_cache();
    wait_idle();
    EXPECT_EQ(state().disk_cache_status(), "The disk cache was already empty.");

    const auto sort_dir = config.path() / "sort";
    auto sort = std::make_shared<thumbs::sort_cache::SortCache>(sort_dir, 0);
    prefs->set_sort_cache(sort);
    // The last name is a leftover temporary file. Measuring counts the three .json files, but
    // emptying removes all four, hence "3 folders" and then "removed 4 folders".
    for (const char* name :
         {"0000000000000001.json", "0000000000000002.json", "0000000000000003.json", "0000000000000004.json.tmp"})
        testing::write_file(sort_dir / name, "{}");
    prefs->empty_sort_cache(false);
    wait_idle();
    EXPECT_EQ(state().sort_cache_status(), "Holds 3 folders.");
    state().empty_sort_cache();
    wait_idle();
    EXPECT_EQ(state().sort_cache_status(), "Emptied: removed 4 folders.");
    // A folder that doesn't exist counts as an empty cache and not as an error.
    std::filesystem::remove_all(sort_dir);
    prefs->empty_sort_cache(false);
    wait_idle();
    EXPECT_EQ(state().sort_cache_status(), "The sort cache is empty.");

    // A job that throws must still lower the busy flag, or the page would stay busy for good. The
    // status goes back to the text it had before the job began.
    prefs->services.disk_cache_job = [](const std::shared_ptr<thumbs::DiskCache>&, bool) -> thumbs::DiskCacheReport {
        throw std::runtime_error("broken");
    };
    state().set_disk_cache_status("before");
    state().empty_disk_cache();
    wait_idle();
    EXPECT_FALSE(state().disk_cache_busy());
    EXPECT_EQ(state().disk_cache_status(), "before");
}

TEST_F(PrefsTest, AccountSaveRulesAndIds) {
    settings::CloudAccount existing = account_of("acct-abc", "https://s3.example.com", "b");
    settings::Settings initial;
    initial.cloud.accounts = {existing};
    make_prefs(initial);
    int accounts_handler = 0;
    prefs->set_on_accounts_changed([&] { ++accounts_handler; });
    prefs->show(3);
    ASSERT_EQ(state().account_rows().count(), 1);
    EXPECT_EQ(state().account_rows().rows()[0].status, "Connected");

    state().add_account();
    EXPECT_TRUE(state().account_editor_open());
    // The new account takes the first provider in the list and that provider's address.
    EXPECT_EQ(state().account_endpoint(), "https://s3.us-east-1.amazonaws.com");
    state().set_account_bucket(" new ");
    state().set_account_key_id("key2");
    state().set_account_secret("s3cr3t-value");
    state().account_saved();
    EXPECT_FALSE(state().account_editor_open());
    // The secret is cleared from the window once it has been handed to store_secret.
    EXPECT_EQ(state().account_secret(), "");
    ASSERT_EQ(settings->cloud.accounts.size(), 2u);
    EXPECT_EQ(settings->cloud.accounts[0], existing);  // never replaced by the add path
    // The fixed clock gives "acct-abc", which the existing account already has, so the id moves on
    // to "acct-abd". Without that step the new secret would be stored under the other account's
    // id.
    EXPECT_EQ(settings->cloud.accounts[1].id, "acct-abd");
    EXPECT_EQ(secrets.at("acct-abd"), "s3cr3t-value");
    EXPECT_FALSE(secrets.contains("acct-abc"));
    EXPECT_EQ(saved_settings().cloud.accounts, settings->cloud.accounts);
    EXPECT_EQ(accounts_handler, 1);
    // The secret goes to store_secret alone; the settings file must not contain it anywhere.
    EXPECT_EQ(testing::read_file(*settings_path).find("s3cr3t-value"), std::string::npos);

    state().account_selected(0);
    // A label plays no part in reaching the bucket, so the account stays connected. Another
    // bucket, set a few lines below, voids the earlier check and disconnects it.
    state().set_account_label("Renamed");
    state().account_saved();
    EXPECT_TRUE(settings->cloud.accounts[0].connected);
    state().account_selected(0);
    state().set_account_bucket("other");
    state().account_saved();
    EXPECT_FALSE(settings->cloud.accounts[0].connected);

    state().account_selected(1);
    // Spaces alone are trimmed to nothing, so the account is refused and the editor stays open
    // with the error.
    state().set_account_key_id("  ");
    state().account_saved();
    EXPECT_EQ(state().account_error(), "The bucket and the key id can't be empty.");
    EXPECT_TRUE(state().account_editor_open());
    state().set_account_editor_open(false);
}

// The Address field proposes "https://"; an address typed whole after it is saved with its own scheme, and
// Connect reaches the local S3 server there.
TEST_F(PrefsTest, AnAddressTypedWholeAfterTheProposedSchemeConnects) {
    if (!testing::LocalS3Server::program())
        GTEST_SKIP() << "s3rver is not installed (scripts/install-deps puts it in the build folder)";
    testing::LocalS3Server server;
    ASSERT_TRUE(server.running()) << "s3rver did not start";
    make_prefs({});
    // Checks against the local server with its own secret, so no keyring is needed.
    prefs->services.bucket_check = [](settings::CloudAccount checked) {
        return cloud::check_bucket(checked, testing::LocalS3Server::secret);
    };
    prefs->show(3);
    state().provider_selected(4);
    state().add_account();
    // Provider 4 has no address of its own to offer, so only the scheme is proposed.
    EXPECT_EQ(state().account_endpoint(), "https://");
    const QString endpoint = QString::fromStdString(server.endpoint());
    state().address_edited("https://" + endpoint);
    EXPECT_EQ(state().account_endpoint(), endpoint);
    state().set_account_bucket("bkt");
    state().set_account_key_id(testing::LocalS3Server::key_id);
    state().set_account_secret(testing::LocalS3Server::secret);
    state().account_saved();
    ASSERT_FALSE(state().account_editor_open()) << state().account_error().toStdString();
    ASSERT_EQ(settings->cloud.accounts.size(), 1u);
    EXPECT_EQ(settings->cloud.accounts[0].endpoint, server.endpoint());
    state().connect_account(0);
    // connect_account returns before the check is done; the flag changes later, while the event
    // loop runs.
    ASSERT_TRUE(process_until([&] { return settings->cloud.accounts[0].connected; }))
        << state().account_rows().rows()[0].status.toStdString();
}

TEST_F(PrefsTest, AStaleBucketCheckIsIgnored) {
    testing::StubBucket bucket;
    // Holds back the answer to the bucket check until the account has been edited, which makes the
    // check stale every time and not by chance.
    std::latch answer(1);
    // Set by the thread that answers for the stub and read by the test's own, hence atomic. They
    // must be different threads, as answer.wait() blocks until the test counts down.
    std::atomic<bool> asked = false;
    bucket.set_fault([&](const testing::StubRequest& request) -> std::optional<testing::StubReply> {
        // Only the HEAD request of the check is held; nullopt leaves other requests to the stub.
        if (request.method != "HEAD") return std::nullopt;
        asked = true;
        answer.wait();
        return testing::StubReply{200, {}, ""};
    });
    settings::CloudAccount account = account_of("acct-1", bucket.endpoint(), "b");
    account.provider = settings::CloudProvider::S3Compatible;  // path-style requests to the stub
    account.connected = false;
    settings::Settings initial;
    initial.cloud.accounts = {account};
    make_prefs(initial);
    prefs->services.bucket_check = [](settings::CloudAccount checked) {
        return cloud::check_bucket(checked, "secret");
    };
    prefs->show(3);
    state().provider_selected(4);
    state().connect_account(0);
    EXPECT_EQ(state().account_rows().rows()[0].status, "Connecting…");
    // The edit must come after the check has begun, or there would be no stale answer to ignore.
    ASSERT_TRUE(process_until([&] { return asked.load(); }));
    state().account_selected(0);
    // Changes where the account points, so the answer on its way is about an account that no
    // longer exists in that form.
    state().set_account_path("moved");
    state().account_saved();
    answer.count_down();
    // The condition is never true, so this runs the event loop for the whole time limit and gives
    // the late answer a chance to do harm.
    process_until([] { return false; }, 300);
    EXPECT_FALSE(settings->cloud.accounts[0].connected);
    EXPECT_EQ(state().account_rows().rows()[0].status, "Not connected");

    bucket.set_fault([](const testing::StubRequest& request) -> std::optional<testing::StubReply> {
        if (request.method == "HEAD") return testing::StubReply{200, {}, ""};
        return std::nullopt;
    });
    // With no edit in between, the same positive answer is accepted, shown and saved.
    state().connect_account(0);
    ASSERT_TRUE(process_until([&] { return settings->cloud.accounts[0].connected; }));
    EXPECT_EQ(state().account_rows().rows()[0].status, "Connected");
    EXPECT_TRUE(saved_settings().cloud.accounts[0].connected);

    prefs->services.bucket_check = [](settings::CloudAccount) -> std::expected<void, std::string> {
        throw std::runtime_error("broken");
    };
    state().account_row_action(0);
    state().connect_account(0);
    // An exception in the check ends in the CheckFailed state with a fixed text, not in a row that
    // says "Connecting…" for ever. The exception's own "broken" isn't shown.
    ASSERT_TRUE(
        process_until([&] { return state().account_rows().rows()[0].state == account_state_enum::CheckFailed; }));
    EXPECT_EQ(state().account_rows().rows()[0].status, "the check stopped unexpectedly");
}

TEST_F(PrefsTest, RemovingAnAccountDeletesBothKeyringEntries) {
    testing::KeyringSession keyring;
    if (!testing::KeyringSession::available() || !keyring.ready()) GTEST_SKIP() << "no private keyring can be started";
    settings::CloudAccount account = account_of("acct-9", "https://s3.example.com", "b");
    settings::Settings initial;
    initial.cloud.accounts = {account};
    make_prefs(initial);
    // Replaces all the recorders, so secrets now go to the private keyring and not to the map. The
    // file dialog and the confirmation are then recorded again, so that the test can answer them.
    prefs->services = desktop_prefs_services([this] { return &window; });
    prefs->services.file_dialog = [this](const shell::FileDialogRequest& request, shell::FileDialogHandler handler) {
        answers.dialogs.push_back(request);
        answers.handlers.push_back(std::move(handler));
    };
    prefs->services.confirm = [this](const shell::Confirmation& confirmation, std::function<void(bool)> handler) {
        answers.confirmations.push_back(confirmation);
        answers.confirm_handlers.push_back(std::move(handler));
    };
    // The same account id is stored under two service names, and removing the account has to
    // delete both entries.
    ASSERT_TRUE(keyring.store("Reelwarden cloud", "acct-9", "current"));
    ASSERT_TRUE(keyring.store("Tallyport cloud", "acct-9", "earlier"));
    testing::LogCapture log("reelwarden::prefs");
    prefs->show(3);
    state().set_selected_account(0);
    state().remove_account(0);
    ASSERT_EQ(answers.confirmations.size(), 1u);
    EXPECT_NE(answers.confirmations[0].text.find("Its key is deleted from the system keyring"), std::string::npos);
    // Nothing is removed before this answer; the confirmation itself says that the key will be
    // deleted.
    answers.confirm_handlers[0](true);
    EXPECT_TRUE(settings->cloud.accounts.empty());
    EXPECT_FALSE(keyring.lookup("Reelwarden cloud", "acct-9"));
    EXPECT_FALSE(keyring.lookup("Tallyport cloud", "acct-9"));
    // The removed account was the selected one, so the selection is cleared and doesn't point past
    // the end of the list.
    EXPECT_EQ(state().selected_account(), -1);

    state().add_account();
    state().set_account_bucket("b");
    state().set_account_key_id("k");
    state().set_account_secret("kept-in-the-keyring");
    state().account_saved();
    ASSERT_EQ(settings->cloud.accounts.size(), 1u);
    EXPECT_EQ(keyring.lookup("Reelwarden cloud", settings->cloud.accounts[0].id), "kept-in-the-keyring");
    EXPECT_EQ(testing::read_file(*settings_path).find("kept-in-the-keyring"), std::string::npos);
    state().export_settings();
    answers.handlers.back()(config.path() / "export.json");
    EXPECT_EQ(testing::read_file(config.path() / "export.json").find("kept-in-the-keyring"), std::string::npos);
    // The account itself is in the export, so the missing secret above isn't owed to an export
    // without accounts.
    EXPECT_NE(testing::read_file(config.path() / "export.json").find(settings->cloud.accounts[0].id),
              std::string::npos);
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("kept-in-the-keyring"), std::string::npos);
}

TEST_F(PrefsTest, ColourProfilesOfTheFolders) {
    // Differs from the built-in "Display P3" in case only, so the list below leaves it out.
    testing::write_file(installed_profiles / "dup.icc", testing::srgb_described({{"en", "US", "display p3"}}));
    testing::write_file(installed_profiles / "studio.icc", testing::srgb_described({{"en", "US", "Studio"}}));
    // A second "Studio", this time in the profiles folder beside settings.json. The list shows the
    // name once, with the path of the installed file.
    testing::write_file(config.path() / "profiles" / "studio.icc", testing::srgb_described({{"en", "US", "Studio"}}));
    settings::Settings elsewhere;
    elsewhere.color.default_profile = "Far";
    // Lies outside both folders, so it is listed only because the settings name it, after the
    // profiles found and before "Other…".
    elsewhere.color.default_profile_path = settings::StoredPath(config.path() / "far.icc");
    testing::write_file(config.path() / "far.icc", testing::srgb_described({{"en", "US", "Far"}}));
    make_prefs(elsewhere);
    prefs->show(7);
    EXPECT_EQ(state().profile_names(), (QStringList{"ProPhoto RGB", "Adobe RGB (1998)", "sRGB IEC61966-2.1",
                                                    "Display P3", "Studio", "Far", "Other…"}));
    EXPECT_EQ(prefs->profile_choices()[4].path, installed_profiles / "studio.icc");
    EXPECT_EQ(state().selected_profile(), 5);

    // Index 6 is "Other…", which opens a file dialog and is no profile itself. Cancelling has to
    // bring back index 5, or the window would hold a choice without a profile.
    state().set_selected_profile(6);
    state().choose_profile();
    answers.handlers.back()(std::nullopt);
    EXPECT_EQ(state().selected_profile(), 5);
    EXPECT_FALSE(state().settings_changed());

    testing::write_file(config.path() / "cmyk.icc", testing::cmyk_profile_of_one_colour({50, 0, 0}));
    state().choose_profile();
    // The file exists but describes CMYK, so it is refused with a reason and the earlier choice
    // stays.
    answers.handlers.back()(config.path() / "cmyk.icc");
    EXPECT_EQ(state().profile_message(), "\u201Ccmyk.icc\u201D can't be used: not an RGB profile.");
    EXPECT_EQ(state().selected_profile(), 5);

    // Has the file name of a profile already in the profiles folder but a different description.
    // The chosen file is copied there as "studio (2).icc", so the existing one isn't overwritten.
    testing::write_file(config.path() / "pick" / "studio.icc", testing::srgb_described({{"en", "US", "Picked"}}));
    state().choose_profile();
    answers.handlers.back()(config.path() / "pick" / "studio.icc");
    EXPECT_EQ(state().profile_message(), "");
    EXPECT_EQ(prefs->profile_choices()[static_cast<std::size_t>(state().selected_profile())].path,
              config.path() / "profiles" / "studio (2).icc");
    EXPECT_TRUE(state().settings_changed());

    settings::Settings unknown;
    // Neither a built-in name nor one with a path, so no entry matches and the first one is
    // selected.
    unknown.color.default_profile = "Nobody's";
    make_prefs(unknown);
    prefs->show(7);
    EXPECT_EQ(state().selected_profile(), 0);
}

// A save that fails is logged under the Preferences' own target, naming the file; the change stays.
TEST_F(PrefsTest, AFailedSaveIsLoggedAsThePreferencesSaveFailure) {
    // An ordinary file where the path needs a folder, so settings.json can't be created below it
    // and saving fails.
    testing::write_file(config.path() / "a-file", "");
    settings_path = config.path() / "a-file" / "settings.json";
    settings::Settings initial;
    initial.recent_values = {{"city", {"Oslo"}}};
    make_prefs(initial);
    // Fails on the same path to learn the error text, so the expected log line doesn't depend on
    // the system's wording. It runs before the capture starts.
    const std::string error = settings::Settings{}.save(*settings_path).error();
    testing::LogCapture log("reelwarden::prefs");
    state().clear_recent_values();
    EXPECT_TRUE(settings->recent_values.empty());
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"error: cannot save settings to " + settings_path->string() + ": " + error});
}

TEST_F(PrefsTest, MetadataPageAsksExifToolNothing) {
    settings::Settings initial;
    // A field with nothing but a space counts as unset, so the summary says 1 field and not 2.
    initial.metadata_template.fields = {{"creator", "Ana"}, {"url", " "}};
    // Two cities and one scene make the "3 recent values across 2 fields" below.
    initial.recent_values = {{"city", {"Oslo", "Rome"}}, {"scene", {"1"}}};
    make_prefs(initial);
    prefs->show(4);
    EXPECT_EQ(state().template_fields_summary(), "1 field set");
    EXPECT_EQ(state().recent_values_summary(), "3 recent values across 2 fields");
    // No ExifTool has been handed to Prefs yet, so the page says so and leaves the path empty.
    EXPECT_EQ(state().exiftool_version(), "not running (see the banner in the main window)");
    EXPECT_EQ(state().exiftool_path(), "");
    state().clear_recent_values();
    EXPECT_FALSE(state().has_recent_values());
    EXPECT_TRUE(saved_settings().recent_values.empty());

    // Started by its bare name, as the program starts it, its location is the file the search path found.
    testing::TempDir tools;
    std::filesystem::rename(testing::write_fake_exiftool(tools), tools / "exiftool");
    // PATH has to be changed before the pool starts, as the bare name is looked up there. It holds
    // just the tools folder, so an ExifTool installed on the machine can't be found instead.
    testing::EnvGuard search_path{"PATH", tools.path().string()};
    auto pool = exiftool::ExifToolPool::start({"exiftool"}, std::chrono::seconds(2));
    ASSERT_TRUE(pool) << exiftool::describe(pool.error());
    const auto cell = std::make_shared<exiftool::ExifToolCell>();
    cell->set(*pool);
    prefs->set_exiftool(cell);
    // Noted before the page is filled. An unchanged number afterwards proves that the version and
    // the path came from what the pool already knew, without a new command.
    const auto commands = (*pool)->last_command_number();
    prefs->fill_metadata_page();
    EXPECT_EQ(state().exiftool_version(), "12.99");
    EXPECT_EQ(state().exiftool_path(), QString::fromStdString((tools / "exiftool").string()));
    EXPECT_EQ((*pool)->last_command_number(), commands);
    (*pool)->shutdown();
}

}  // namespace
}  // namespace reelwarden::ui::preferences

REELWARDEN_GUI_TEST_MAIN()
