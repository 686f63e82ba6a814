// The loupe window the controller makes at start-up, and how it is brought up.
#include <QQuickWindow>

#include <memory>

#include "app_fixture.h"

namespace reelwarden::ui::browser {
namespace {

class AppLoupeWindowTest : public AppTest {
protected:
    QQuickWindow& loupe(BrowserController& app) {
        const auto window = app.loupe_host().window();
        EXPECT_TRUE(window.has_value());
        return **window;
    }
    void SetUp() override {
        AppTest::SetUp();
        main = std::make_unique<QQuickWindow>();
    }
    std::unique_ptr<QQuickWindow> main;  // stands in for the main window
};

TEST_F(AppLoupeWindowTest, StartUpMakesItHiddenOverTheControllersState) {
    const auto app = build(without_exiftool());
    ASSERT_TRUE(app);
    QQuickWindow& window = loupe(*app);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.property("state").value<QObject*>(), &app->loupe().loupe_window());
    app->loupe().loupe_window().set_file_name(QStringLiteral("A001_C002.MOV"));
    EXPECT_EQ(window.title(), QStringLiteral("A001_C002.MOV"));
}

// The histogram's Lum/RGB choice survives a restart: stored and saved when picked, shown at the next start.
TEST_F(AppLoupeWindowTest, TheHistogramsModeIsStoredWhenPickedAndShownAtTheNextStart) {
    settings_path = dir / "config" / "settings.json";
    for (const bool rgb : {true, false}) {
        SCOPED_TRACE(rgb ? "RGB" : "Lum");
        {
            const auto app = build(without_exiftool());
            ASSERT_TRUE(app);
            loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
            EXPECT_EQ(loupe.histogram_rgb(), !rgb) << "the choice of the run before";
            loupe.set_histogram_rgb(rgb);  // as the switch does, before it reports the choice
            loupe.histogram_mode_changed(rgb);
            EXPECT_EQ(settings->preferences.histogram_rgb, rgb);
            EXPECT_EQ(settings::Settings::load(*settings_path).preferences.histogram_rgb, rgb);
        }
        *settings = settings::Settings::load(*settings_path);  // the next start
    }
}

// The first showing takes the main window's full-screen state; after it, the loupe keeps the state
// the user gave it, though the main window's still says otherwise.
TEST_F(AppLoupeWindowTest, OnlyTheFirstShowingFollowsTheMainWindowsFullScreen) {
    for (const bool main_full_screen : {false, true}) {
        SCOPED_TRACE(main_full_screen ? "main window full screen" : "main window normal");
        main->setWindowStates(main_full_screen ? Qt::WindowFullScreen : Qt::WindowNoState);
        browser_window = main.get();
        const auto app = build(without_exiftool());
        ASSERT_TRUE(app);
        QQuickWindow& window = loupe(*app);

        app->loupe().show_loupe_window();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowStates().testFlag(Qt::WindowFullScreen), main_full_screen);

        window.setWindowStates(main_full_screen ? Qt::WindowNoState : Qt::WindowFullScreen);  // the user's choice
        app->loupe().hide_loupe_window();
        EXPECT_FALSE(window.isVisible());
        app->loupe().show_loupe_window();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowStates().testFlag(Qt::WindowFullScreen), !main_full_screen);
    }
}

}  // namespace
}  // namespace reelwarden::ui::browser

REELWARDEN_GUI_TEST_MAIN()
