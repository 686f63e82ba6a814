/*
 * Checks that a window is centred over the registered main window, and that it stays put with a
 * false result when centring is impossible. The main window must be registered and have its native
 * window before centring can succeed.
 */
#include "ui/shell/window_centring.h"

#include <QWindow>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "support/gui_application.h"
#include "ui/shell/window_centring_cases.h"

namespace reelwarden::ui::shell {
namespace {

class WindowCentring : public ::testing::Test {
protected:
    void SetUp() override { testing::gui_application(); }
};

TEST_F(WindowCentring, CentresOverTheMainWindow) {
    for (const auto& c : testing::centring_cases) {
        SCOPED_TRACE(c.name);
        QWindow main;
        main.setGeometry(c.main);
        main.create();
        set_browser_window(main);
        // The offscreen platform keeps a window's 2-pixel frame on screen, so a main window asked for at
        // (0, 0) lands at (2, 2); the X server test below places it exactly.
        const QPoint moved = main.position() - c.main.topLeft();
        QWindow window;
        window.resize(c.window);
        EXPECT_TRUE(center_on_browser_window(window));
        // For the first case x is 100 + (1600 - 800) / 2 = 500 and y is 50 + (1000 - 600) / 2 =
        // 250, plus any shift of the main window.
        EXPECT_EQ(window.position(), c.expected + moved);
        EXPECT_EQ(window.size(), c.window);
    }
}

TEST_F(WindowCentring, LeavesTheWindowWhereItIsWhenItCannotCentre) {
    auto main = std::make_unique<QWindow>();
    main->setGeometry(100, 50, 1600, 1000);
    set_browser_window(*main);
    QWindow window;
    window.setGeometry(7, 9, 800, 600);
    EXPECT_FALSE(center_on_browser_window(window)) << "the main window has no native window yet";

    main->create();
    QWindow unsized;
    unsized.setPosition(7, 9);
    EXPECT_FALSE(center_on_browser_window(unsized)) << "a 0 x 0 window";
    EXPECT_EQ(unsized.position(), QPoint(7, 9));

    // Starts as true, so only a real refusal makes it false.
    bool from_other_thread = true;
    std::thread([&] { from_other_thread = center_on_browser_window(window); }).join();
    EXPECT_FALSE(from_other_thread);

    // The registered window is gone now, and centring must notice that.
    main.reset();
    EXPECT_FALSE(center_on_browser_window(window)) << "the main window was destroyed";
    EXPECT_EQ(window.position(), QPoint(7, 9));
}

}  // namespace
}  // namespace reelwarden::ui::shell
