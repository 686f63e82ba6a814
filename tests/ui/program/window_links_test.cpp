/*
 * Checks that the preferences window is reachable from the main window's states and stays in step
 * with the ingest side. Both tests build the preferences with preferences_setup, join them to the
 * other states with link_preferences, and only then fire requests. A bare QQmlEngine stands in for
 * the main window, since the openers are called on its global states directly. The settings object
 * is shared by pointer, so an edit made by the test or by one controller is what the others read
 * at their next refresh.
 */
#include "ui/program/window_links.h"

#include <gtest/gtest.h>

#include "exiftool/exiftool.h"
#include "support/gui_test_main.h"
#include "support/test_support.h"
#include "support/upload_fixture.h"
#include "ui/browser/browser_window_state.h"
#include "ui/preferences/preferences_window_state.h"
#include "ui/uploads/uploads_panel_state.h"
#include "ui/window_host.h"

namespace reelwarden::ui::program {
namespace {

TEST(PreferencesSetup, TheOpenersShowTheHiddenWindowOnTheirPage) {
    testing::TempDir config;
    const auto settings = std::make_shared<settings::Settings>();
    const auto settings_path = config.path() / "settings.json";
    QQmlEngine main_window;
    shell::AppearanceTargets appearance;
    const auto queue = testing::test_queue(testing::test_account("http://127.0.0.1:1"), std::nullopt);
    const auto panel = uploads::uploads_panel_setup(window_global<uploads::UploadsPanelState>(main_window), nullptr,
                                                    queue, settings);

    preferences::PreferencesWindow made = preferences::preferences_setup(
        {settings, settings_path, queue, {}, nullptr, {}}, appearance);
    link_preferences(made, window_global<browser::BrowserWindowState>(main_window), panel, nullptr);
    ASSERT_TRUE(made.prefs);
    EXPECT_EQ(made.host->loaded(), nullptr) << "the window is built when first shown";
    // The state belongs to the host, not to the window, so it can be read and filled while
    // loaded() is still null.
    preferences::PreferencesWindowState& state = made.host->global<preferences::PreferencesWindowState>();
    EXPECT_EQ(state.credential_store_name(), "system keyring");
    EXPECT_EQ(state.provider_names().size(), 5);
    EXPECT_GT(state.physical_memory_mb(), 0);

    // This request is what builds the window, so loaded() is read only after it.
    window_global<browser::BrowserWindowState>(main_window).open_preferences(6);
    QQuickWindow* const window = made.host->loaded();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(state.selected_page(), 6);
    EXPECT_EQ(window->title(), "Files and cache");
    state.cancel();
    EXPECT_FALSE(window->isVisible());

    // Cancel only hid the window, so the same pointer serves for the second opener, which must
    // move the selection from page 6 to page 3.
    window_global<uploads::UploadsPanelState>(main_window).open_cloud_settings();
    EXPECT_EQ(state.selected_page(), 3);
    EXPECT_TRUE(window->isVisible());
    state.ok();
    EXPECT_FALSE(window->isVisible());
}

TEST(PreferencesSetup, TheIngestControllersHooks) {
    testing::TempDir config;
    const auto settings = std::make_shared<settings::Settings>();
    const auto settings_path = config.path() / "settings.json";
    settings->cloud.accounts = {testing::test_account("http://127.0.0.1:1")};
    const auto cell = std::make_shared<exiftool::ExifToolCell>();
    cell->mark_unavailable();
    auto built = ingest::ingest_ui::build(settings, settings_path, cell);
    ASSERT_TRUE(built) << built.error();
    const std::shared_ptr<ingest::IngestUi> ingest = *built;
    QQmlEngine main_window;
    shell::AppearanceTargets appearance;
    preferences::PreferencesWindow made = preferences::preferences_setup(
        {settings, settings_path, nullptr, {}, nullptr, {}}, appearance);
    link_preferences(made, window_global<browser::BrowserWindowState>(main_window), nullptr, ingest);
    preferences::PreferencesWindowState& state = made.host->global<preferences::PreferencesWindowState>();

    // The Metadata page's button opens the Ingest window's template dialog with the stored fields.
    settings->metadata_template.fields = {{"creator", "Ann"}};
    // Writing to the settings directly notifies nobody, so the page is refilled by hand before its
    // summary is read.
    made.prefs->fill_metadata_page();
    EXPECT_EQ(state.template_fields_summary(), "1 field set");
    state.edit_metadata_template();
    const auto dialog = ingest->dialog_host().window();
    ASSERT_TRUE(dialog) << dialog.error();
    EXPECT_TRUE((*dialog)->isVisible());
    // Stops the test before row 0 is indexed in an empty list.
    ASSERT_FALSE(ingest->dialog().rows().rows().empty());
    EXPECT_EQ(ingest->dialog().rows().rows()[0].value, "Ann");
    // A template stored there refills the Metadata page.
    ingest->dialog().set_value(1, QStringLiteral("\u00a9 Ann"));
    ingest->dialog().done();
    EXPECT_FALSE((*dialog)->isVisible());
    EXPECT_EQ(settings->metadata_template.fields["copyright"], "\u00a9 Ann");
    EXPECT_EQ(state.template_fields_summary(), "2 fields set");

    // An account removed from the settings is no longer the Ingest window's Backup once accounts change.
    ingest->destinations().set_cloud_backup("acc");
    // The backup must be in place first, or the later check for nullopt would pass without
    // anything having been removed.
    ASSERT_EQ(ingest->destinations().cloud_backup(), "acc");
    EXPECT_TRUE(ingest->window().backup_is_cloud());
    settings->cloud.accounts.clear();
    // Clearing the accounts leaves the ingest side untold; this call carries the change across,
    // and the chosen backup "acc" is dropped because no account is left to match it.
    made.prefs->accounts_changed();
    EXPECT_EQ(ingest->destinations().cloud_backup(), std::nullopt);
    EXPECT_FALSE(ingest->window().has_backup());
    ingest->close_window();
}

}  // namespace
}  // namespace reelwarden::ui::program

REELWARDEN_GUI_TEST_MAIN()
