#include "ui/shell/window_showing.h"

#include <QCoreApplication>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include <string_view>

#include "support/event_loop.h"
#include "support/gui_test_main.h"
#include "ui/shell/window_centring.h"

namespace reelwarden::ui::shell {
namespace {

class WindowShowing : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QGuiApplication::primaryScreen()) GTEST_SKIP() << "no screen";
        available = QGuiApplication::primaryScreen()->availableGeometry().size();
    }
    QSize available;
};

// A window opens no larger than its screen's free area less its frame, its least size lowered where the
// area is smaller; one that fits keeps its size, and one that shows already is left as the user made it.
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
        // The frame is known once the window shows (the offscreen platform draws one of its own), and
        // the window fitted again then.
        ASSERT_TRUE(testing::process_until([&] { return window.isExposed() && !window.frameMargins().isNull(); }));
        QCoreApplication::processEvents();
        const QSize inside = available.shrunkBy(window.frameMargins());
        EXPECT_EQ(window.size(), c.size.boundedTo(inside));
        EXPECT_EQ(window.minimumSize(), c.minimum.boundedTo(inside));
        window.resize(available + QSize(10, 10));
        bring_up(window);  // shown already
        EXPECT_EQ(window.size(), available + QSize(10, 10));
        window.hide();
        show_with_keyboard(window);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.size(), inside);
    }
}

// The size a window may have inside an area with the window manager's frame around it.
TEST(FittedSize, KeepsTheFrameInsideTheArea) {
    struct Case {
        const char* name;
        QSize size, available;
        QMargins frame;
        QSize expected;
    };
    const Case cases[] = {
        {"no frame: the area", {1520, 900}, {1280, 800}, {}, {1280, 800}},
        {"a title bar and borders", {1520, 900}, {1280, 800}, {4, 29, 4, 4}, {1272, 767}},
        {"fits with its frame", {1000, 600}, {1280, 800}, {4, 29, 4, 4}, {1000, 600}},
        {"only as tall as the area less the frame", {1000, 790}, {1280, 800}, {0, 30, 0, 0}, {1000, 770}},
        {"a frame larger than the area", {400, 300}, {100, 20}, {60, 30, 60, 30}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fitted_size(c.size, c.available, c.frame), c.expected);
    }
}

// Activation is a request the platform answers later; the answer is waited for.
bool comes_active(QWindow& window) {
    for (int turn = 0; turn < 50 && !window.isActive(); ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return window.isActive();
}

// A window that had the keyboard hands it back as it hides: to the window named, else to the window that
// had the keyboard when it opened, else to the main window; a window without the keyboard takes it from
// nobody.
TEST_F(WindowShowing, AHiddenWindowHandsTheKeyboardBack) {
    struct Case {
        const char* name;
        bool had_keyboard, name_back, back_shows;
        const char* has_it_after;  // "main", "back" or "other"
    };
    const Case cases[] = {
        {"to the main window", true, false, false, "main"},
        {"to the window named", true, true, true, "back"},
        {"to the window it opened from", true, false, true, "back"},
        {"the one named hidden: to the main window", true, true, false, "main"},
        {"without the keyboard: it stays where it is", false, false, false, "other"},
    };
    QWindow main;
    set_browser_window(main);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWindow back, other, closing;
        main.resize(200, 100);
        show_with_keyboard(main);
        if (c.back_shows) {
            show_with_keyboard(back);
            ASSERT_TRUE(comes_active(back));
        }
        if (!c.had_keyboard) other.resize(200, 100);
        show_with_keyboard(closing);
        ASSERT_TRUE(comes_active(closing));
        if (!c.had_keyboard) {
            show_with_keyboard(other);
            ASSERT_TRUE(comes_active(other));
        }
        hide_giving_keyboard_back(closing, c.name_back ? &back : nullptr);
        QWindow& expected = std::string_view(c.has_it_after) == "main"   ? main
                            : std::string_view(c.has_it_after) == "back" ? back
                                                                         : other;
        EXPECT_TRUE(comes_active(expected));
        main.hide();
    }
}

}  // namespace
}  // namespace reelwarden::ui::shell

REELWARDEN_GUI_TEST_MAIN()
