#include "ui/shell/window_showing.h"

#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include "support/gui_application.h"

namespace reelwarden::ui::shell {
namespace {

class WindowShowing : public ::testing::Test {
protected:
    void SetUp() override {
        testing::gui_application();
        if (!QGuiApplication::primaryScreen()) GTEST_SKIP() << "no screen";
        available = QGuiApplication::primaryScreen()->availableGeometry().size();
    }
    QSize available;
};

// A window opens no larger than its screen's free area, its least size lowered where the area is
// smaller; one that fits keeps its size, and one that shows already is left as the user made it.
TEST_F(WindowShowing, AWindowOpensNoLargerThanTheScreen) {
    struct Case {
        const char* name;
        QSize size, minimum;
    };
    const Case cases[] = {
        {"wider and taller, least size too", available + QSize(480, 240), available + QSize(200, 60)},
        {"taller only", QSize(available.width() / 2, available.height() + 40), QSize(100, 100)},
        {"fits", available / 2, QSize(100, 100)},
        {"the screen's size", available, available},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWindow window;
        window.setMinimumSize(c.minimum);
        window.resize(c.size);
        bring_up(window);
        EXPECT_EQ(window.size(), c.size.boundedTo(available));
        EXPECT_EQ(window.minimumSize(), c.minimum.boundedTo(available));
        window.resize(available + QSize(10, 10));
        bring_up(window);  // shown already
        EXPECT_EQ(window.size(), available + QSize(10, 10));
        window.hide();
        show_with_keyboard(window);
        EXPECT_EQ(window.size(), available);
    }
}

}  // namespace
}  // namespace reelwarden::ui::shell
