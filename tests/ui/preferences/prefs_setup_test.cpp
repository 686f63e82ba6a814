/*
 * Runs preferences_setup on a test queue, an uploads panel and default settings, then checks that
 * the openers it wires into the main window's globals show the Preferences window on the right
 * page. The window is created hidden, an opener shows it, and both cancel and ok hide it again, so
 * each opener starts from a hidden window.
 */
#include "ui/preferences/prefs_setup.h"

#include <QQmlEngineExtensionPlugin>
#include <gtest/gtest.h>

#include "support/gui_test_main.h"
#include "support/test_support.h"
#include "support/upload_fixture.h"
#include "ui/window_host.h"

Q_IMPORT_QML_PLUGIN(ReelwardenPlugin)

namespace reelwarden::ui {
namespace {

TEST(PreferencesSetup, TheOpenersShowTheHiddenWindowOnTheirPage) {
    testing::TempDir config;
    const auto settings = std::make_shared<Settings>();
    const auto settings_path = config.path() / "settings.json";
    WindowGlobals main_globals;
    AppearanceTargets appearance;
    const auto queue = testing::test_queue(testing::test_account("http://127.0.0.1:1"), std::nullopt);
    const auto panel = uploads_panel_setup(main_globals.uploads_panel(), nullptr, queue, settings);

    PreferencesWindow made = preferences_setup({settings, settings_path, queue, panel, {}, nullptr, {}, {}, {}},
                                               main_globals.main_window(), appearance);
    ASSERT_TRUE(made.prefs);
    const auto window = made.host->window();
    ASSERT_TRUE(window) << window.error();
    EXPECT_FALSE((*window)->isVisible());
    PreferencesWindowState& state = made.host->globals().preferences();
    EXPECT_EQ(state.credential_store_name(), "system keyring");
    EXPECT_EQ(state.provider_names().size(), 5);
    EXPECT_GT(state.physical_memory_mb(), 0);

    main_globals.main_window().open_preferences(6);
    EXPECT_TRUE((*window)->isVisible());
    EXPECT_EQ(state.selected_page(), 6);
    EXPECT_EQ((*window)->title(), "Files and cache");
    state.cancel();
    EXPECT_FALSE((*window)->isVisible());

    // This opener takes no page number, so the 3 comes from the wiring. The cancel above hid the
    // window, so its visibility here is this opener's own doing.
    main_globals.uploads_panel().open_cloud_settings();
    EXPECT_EQ(state.selected_page(), 3);
    EXPECT_TRUE((*window)->isVisible());
    state.ok();
    EXPECT_FALSE((*window)->isVisible());
}

}  // namespace
}  // namespace reelwarden::ui

REELWARDEN_GUI_TEST_MAIN()
