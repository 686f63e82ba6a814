// A window shown under a real window manager on a 1280 x 800 screen: with its title bar and borders it
// stays inside the screen, the main window as a window opened after it.
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

#include "support/event_loop.h"
#include "support/test_support.h"
#include "support/virtual_display.h"
#include "support/window_manager.h"
#include "ui/shell/window_centring.h"
#include "ui/shell/window_showing.h"

namespace reelwarden::ui::shell {
namespace {

TEST(WindowFitOnX, AFramedWindowStaysInsideTheScreen) {
    if (!testing::have_program("Xvfb")) GTEST_SKIP() << "needs Xvfb";
    if (!testing::have_program("openbox")) GTEST_SKIP() << "needs a window manager (Debian: openbox)";
    testing::VirtualDisplay display(150, 10, "1280x800x24");
    if (!display.running()) GTEST_SKIP() << "no free display among :150 to :159";
    const testing::TempDir home;
    const testing::WindowManager manager(display.name(), home.path());
    ASSERT_TRUE(manager.ready()) << "openbox framed no window on " << display.name();
    testing::EnvGuard platform("QT_QPA_PLATFORM", "xcb");
    testing::EnvGuard where("DISPLAY", display.name());
    testing::EnvGuard scale("QT_SCALE_FACTOR", "1");
    int argc = 1;
    char name[] = "reelwarden-test";
    char* argv[] = {name, nullptr};
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(area.size(), QSize(1280, 800));

    const auto framed_inside = [&](QWindow& window) {
        return testing::process_until(
            [&] {
                const QRect frame = window.frameGeometry();
                return window.isExposed() && !window.frameMargins().isNull() && area.contains(frame);
            },
            30000);
    };
    {
        // The main window, first shown: its own frame is known only once it maps.
        QWindow main;
        main.resize(1520, 900);
        main.setMinimumSize(QSize(800, 500));
        set_browser_window(main);
        show_with_keyboard(main);
        // Its frame comes once the window manager has taken it (slowly on a busy machine).
        ASSERT_TRUE(testing::process_until([&] { return !main.frameMargins().isNull(); }, 30000))
            << "the window manager drew no frame";
        EXPECT_TRUE(framed_inside(main)) << main.frameGeometry().width() << "x" << main.frameGeometry().height() << "+"
                                         << main.frameGeometry().x() << "+" << main.frameGeometry().y();
        EXPECT_EQ(main.height() + main.frameMargins().top() + main.frameMargins().bottom(), area.height());

        // A window opened later (the loupe's size) fits by the main window's frame before it maps.
        QWindow loupe;
        loupe.resize(1440, 900);
        bring_up(loupe);
        EXPECT_TRUE(framed_inside(loupe)) << loupe.frameGeometry().width() << "x" << loupe.frameGeometry().height()
                                          << "+" << loupe.frameGeometry().x() << "+" << loupe.frameGeometry().y();
    }
    application.reset();  // after the windows, before the X server goes
}

}  // namespace
}  // namespace reelwarden::ui::shell
