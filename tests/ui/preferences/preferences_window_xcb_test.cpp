// The real Preferences window with its real controller on an X server of the test's own, over a
// temporary config folder: OK stores what the pages hold, Cancel drops it. With REELWARDEN_SHOTS
// naming a folder, the General, Templates and Transfers pages are photographed light and dark.
#include <QGuiApplication>
#include <QQmlEngineExtensionPlugin>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "support/event_loop.h"
#include "support/test_support.h"
#include "support/virtual_display.h"
#include "ui/preferences/prefs_setup.h"
#include "ui/window_globals.h"

Q_IMPORT_QML_PLUGIN(ReelwardenPlugin)

namespace reelwarden::ui {
namespace {

using testing::process_until;
using testing::read_file;

void photograph_pages(QQuickWindow& window, PreferencesWindowState& state, WindowGlobals& globals) {
    const char* folder = std::getenv("REELWARDEN_SHOTS");
    if (!folder || !*folder) return;
    for (const auto& [scheme, name] : {std::pair{2, "light"}, std::pair{1, "dark"}}) {
        globals.set_color_scheme(scheme);
        for (const auto& [page, page_name] : {std::pair{0, "general"}, std::pair{1, "templates"}, std::pair{2, "transfers"}}) {
            state.set_selected_page(page);
            process_until([] { return false; }, 300);
            window.grabWindow().save(QString("%1/preferences-%2-%3.png").arg(folder, page_name, name));
        }
    }
}

TEST(PreferencesWindowOnX, OkStoresThePagesAndCancelDropsThem) {
    if (!testing::have_program("Xvfb")) GTEST_SKIP() << "needs Xvfb";
    testing::VirtualDisplay display(200, 10);
    if (!display.running()) GTEST_SKIP() << "no free display among :200 to :209";
    testing::EnvGuard platform("QT_QPA_PLATFORM", "xcb");
    testing::EnvGuard where("DISPLAY", display.name());
    int argc = 1;
    char program[] = "reelwarden-test";
    char* argv[] = {program, nullptr};
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    {
        testing::TempDir config;
        const auto settings_path = config / "settings.json";
        const auto settings = std::make_shared<Settings>();
        WindowGlobals main_globals;
        AppearanceTargets appearance;
        PreferencesWindow made = preferences_setup({settings, settings_path, nullptr, nullptr, {}, nullptr, nullptr, {}},
                                                   main_globals.main_window(), appearance);
        const auto window = made.host->window();
        ASSERT_TRUE(window) << window.error();
        PreferencesWindowState& state = made.host->globals().preferences();

        made.prefs->show(0);
        ASSERT_TRUE(process_until([&] { return (*window)->isExposed(); }));
        photograph_pages(**window, state, made.host->globals());
        state.set_selected_page(0);
        state.set_appearance(2);
        state.setting_edited();
        state.set_selected_page(2);
        state.set_move_same_volume(true);
        state.setting_edited();
        EXPECT_TRUE(state.settings_changed());
        state.ok();
        EXPECT_TRUE(process_until([&] { return !(*window)->isVisible(); }));
        EXPECT_FALSE(state.settings_changed());
        const std::string stored = read_file(settings_path);
        EXPECT_NE(stored.find("\"appearance\": \"Dark\""), std::string::npos) << stored;
        EXPECT_NE(stored.find("\"move_same_volume\": true"), std::string::npos) << stored;

        made.prefs->show(0);
        ASSERT_TRUE(process_until([&] { return (*window)->isExposed(); }));
        state.set_remember_dests(!state.remember_dests());
        state.setting_edited();
        state.cancel();
        EXPECT_TRUE(process_until([&] { return !(*window)->isVisible(); }));
        EXPECT_EQ(read_file(settings_path), stored);
        made.prefs->show(-1);
        EXPECT_EQ(state.remember_dests(), settings->preferences.remember_dests);
        EXPECT_EQ(state.appearance(), 2);
        EXPECT_FALSE(state.settings_changed());
        state.cancel();
    }
    application.reset();  // before the X server goes
}

}  // namespace
}  // namespace reelwarden::ui
