// The About and Licences windows as the program builds them, under a real window manager on an X server
// of the test's own, at scale 1 and 2: each opens centred over the main window, where the server puts it.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/event_loop.h"
#include "support/test_support.h"
#include "support/virtual_display.h"
#include "support/window_manager.h"
#include "ui/about/about_windows.h"
#include "ui/shell/appearance.h"
#include "ui/shell/startup_actions.h"
#include "ui/shell/window_centring.h"
#include "ui/shell/window_showing.h"

namespace reelwarden::ui::about {
namespace {

QWindow* shown_window(const QString& title) {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->title() == title) return window;
    return nullptr;
}

// Where `window` shows on the screen, in the server's own answer, once the window manager has framed it.
QPoint framed_at(QWindow& window) {
    testing::process_until([&] { return window.isExposed() && !window.frameMargins().isNull(); }, 30000);
    return window.mapToGlobal(QPoint(0, 0));
}

// Waits until the window manager has placed `window` where it stays: framed, and unmoved for half a second.
// On a busy machine the frame's size can come before the move into the window manager's place, and a
// window centred over the main window meanwhile is centred over where the main window was made.
bool placed_by_manager(const QWindow& window) {
    QRect last;
    QElapsedTimer unmoved;
    unmoved.start();
    return testing::process_until(
        [&] {
            if (const QRect now = window.frameGeometry(); window.frameMargins().isNull() || now != last) {
                last = now;
                unmoved.restart();
                return false;
            }
            return unmoved.elapsed() >= 500;
        },
        30000);
}

// Opens About, then Licences from it, over a main window; both must come up centred over it. The fault
// met a window whose native window was made before it was placed: the window manager's first report
// still gave where it was made, and the window was put back there. It came at random, so each round
// builds the windows afresh.
void opens_centred(const std::string& scale, const std::string& screen, int display_first) {
    if (!testing::have_program("Xvfb")) GTEST_SKIP() << "needs Xvfb";
    if (!testing::have_program("openbox")) GTEST_SKIP() << "needs a window manager (Debian: openbox)";
    testing::VirtualDisplay display(display_first, 10, screen);
    if (!display.running()) GTEST_SKIP() << "no free display from :" << display_first;
    const testing::TempDir home;
    const testing::WindowManager manager(display.name(), home.path());
    ASSERT_TRUE(manager.ready()) << "openbox framed no window on " << display.name();
    testing::EnvGuard platform("QT_QPA_PLATFORM", "xcb");
    testing::EnvGuard where("DISPLAY", display.name());
    testing::EnvGuard factor("QT_SCALE_FACTOR", scale);
    testing::EnvGuard no_bus("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    int argc = 1;
    char name[] = "reelwarden-test";
    char* argv[] = {name, nullptr};
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    {
        QWindow main;
        main.setTitle(QStringLiteral("Reelwarden"));
        main.resize(1520, 900);
        main.create();  // as start-up makes it, before anything is centred over it
        shell::set_browser_window(main);
        shell::show_with_keyboard(main);
        if (!placed_by_manager(main)) GTEST_SKIP() << "the window manager drew no frame where it stays";
        testing::process_until([&] { return main.isActive(); });

        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            shell::AppearanceTargets appearance;
            shell::StartupActions startup;
            const auto about = setup_about_windows(nullptr, appearance, startup);
            about->show_about_window();
            QWindow* about_window = nullptr;
            ASSERT_TRUE(testing::process_until([&] { return (about_window = shown_window("About Reelwarden")); }));
            const QPoint about_at = framed_at(*about_window);
            const QPoint about_centred = shell::centred_position(main.geometry(), about_window->size());
            EXPECT_TRUE(testing::process_until([&] {
                return about_window->mapToGlobal(QPoint(0, 0)) == about_centred;
            })) << "About at "
                << about_at.x() << "," << about_at.y() << ", centred at " << about_centred.x() << ","
                << about_centred.y();

            about->controller().show_licences();
            QWindow* licences = nullptr;
            ASSERT_TRUE(testing::process_until([&] { return (licences = shown_window("Licences")); }));
            const QPoint licences_at = framed_at(*licences);
            const QPoint licences_centred = shell::centred_position(main.geometry(), licences->size());
            EXPECT_TRUE(testing::process_until([&] { return licences->mapToGlobal(QPoint(0, 0)) == licences_centred; }))
                << "Licences at " << licences_at.x() << "," << licences_at.y() << ", centred at "
                << licences_centred.x() << "," << licences_centred.y();
        }
    }
    application.reset();  // after the windows, before the X server goes
}

TEST(AboutWindowsOnX, OpenCentredOverTheMainWindow) { opens_centred("1", "1920x1200x24", 170); }

TEST(AboutWindowsOnX, OpenCentredOverTheMainWindowAtScale2) { opens_centred("2", "3840x2400x24", 170); }

}  // namespace
}  // namespace reelwarden::ui::about
