// Centring on a real X server, where a window's position is the server's to confirm.
#include <QGuiApplication>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

#include "support/event_loop.h"
#include "support/test_support.h"
#include "support/virtual_display.h"
#include "ui/shell/window_centring.h"
#include "ui/shell/window_centring_cases.h"

namespace reelwarden::ui::shell {
namespace {

// Each shared case opens a new main window and a second window on the virtual display, centres one
// over the other and waits for the expected place. A last block checks the refusal once the
// registered main window is gone.
TEST(WindowCentringOnX, CentresOverTheMainWindow) {
    if (!testing::have_program("Xvfb")) GTEST_SKIP() << "needs Xvfb";
    testing::VirtualDisplay display(140, 10);
    if (!display.running()) GTEST_SKIP() << "no free display among :140 to :149";
    // Both variables must be set before the QGuiApplication is built, since its constructor picks
    // the platform plugin and connects to the display.
    testing::EnvGuard platform("QT_QPA_PLATFORM", "xcb");
    testing::EnvGuard where("DISPLAY", display.name());
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so these are
    // declared before it.
    int argc = 1;
    char name[] = "reelwarden-test";
    char* argv[] = {name, nullptr};
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));

    for (const auto& c : testing::centring_cases) {
        SCOPED_TRACE(c.name);
        QWindow main;
        main.setGeometry(c.main);
        main.show();
        // Showing and moving are asynchronous on X, so the case waits for both before anything is
        // centred on this window.
        ASSERT_TRUE(testing::process_until([&] { return main.isExposed() && main.position() == c.main.topLeft(); }));
        set_browser_window(main);
        QWindow window;
        window.resize(c.window);
        window.show();
        ASSERT_TRUE(testing::process_until([&] { return window.isExposed(); }));
        EXPECT_TRUE(center_on_browser_window(window));
        // The server's own answer about where the window now is.
        EXPECT_TRUE(testing::process_until([&] { return window.mapToGlobal(QPoint(0, 0)) == c.expected; }))
            << window.mapToGlobal(QPoint(0, 0)).x() << "," << window.mapToGlobal(QPoint(0, 0)).y();
    }

    {
        // Held by pointer so that it can be destroyed while it is still the registered main
        // window.
        auto main = std::make_unique<QWindow>();
        main->setGeometry(100, 50, 1600, 1000);
        main->show();
        set_browser_window(*main);
        main.reset();
        QWindow window;
        window.setGeometry(7, 9, 800, 600);
        EXPECT_FALSE(center_on_browser_window(window)) << "the main window was destroyed";
    }
    application.reset();  // before the X server goes
}

}  // namespace
}  // namespace reelwarden::ui::shell
