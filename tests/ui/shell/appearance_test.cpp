/*
 * Checks that an appearance preference reaches the palette of each open window and, through Theme,
 * its text colour. A test sets the desktop's scheme by way of the application palette, makes
 * windows from a small QML file, registers their palettes with AppearanceTargets, applies
 * preferences and reads the outcome back. Once a scheme was forced, a window no longer follows the
 * desktop by itself; follow_system(), or the timer, then has to bring it up to date.
 */
#include "ui/shell/appearance.h"

#include <QPalette>
#include <gtest/gtest.h>

#include "desktop/color_scheme.h"
#include "support/event_loop.h"
#include "support/gui_application.h"
#include "support/test_support.h"
#include "ui/style_palette.h"
#include "ui/window_host.h"

namespace reelwarden::ui::shell {
namespace {

using desktop::ColorScheme;
using desktop::ColorSchemeWatch;

// Without a desktop portal the watch takes the application palette for the desktop's scheme.
void desktop_reports(ColorScheme scheme) {
    QPalette palette;
    // This one colour has to tell the schemes apart, hence a near-black and a near-white. The
    // palette belongs to the application and outlasts the test that set it.
    palette.setColor(QPalette::Window, scheme == ColorScheme::dark ? QColor(0x202020) : QColor(0xF0F0F0));
    QGuiApplication::setPalette(palette);
}

class AppearanceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // No portal: a bus address that leads nowhere, set before anything asks the bus.
        static testing::TempDir no_bus;
        // The directory is static so that it stays for the whole run, and nothing in it is called
        // "none", so a connection to it fails.
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (no_bus / "none").string()).c_str(), 1);
        testing::gui_application();
    }

    // text_colour is bound to Theme.text, so reading it shows what reached QML and not only what
    // the palette object holds.
    QUrl window_file() {
        const auto path = dir / "Window.qml";
        testing::write_file(path,
                            "import QtQuick\nimport QtQuick.Window\nimport Reelwarden\n"
                            "Window { property color text_colour: Theme.text }\n");
        return QUrl::fromLocalFile(QString::fromStdString(path.string()));
    }

    // A window as its host makes it: hidden, then registered.
    QQuickWindow* make(WindowHost& host, AppearanceTargets& targets) {
        auto window = host.window();
        EXPECT_TRUE(window) << window.error();
        targets.add(host.global<StylePalette>());
        return window ? *window : nullptr;
    }

    testing::TempDir dir;
};

// What a window shows: the scheme it holds, whether it still follows the desktop, and its text colour.
struct Seen {
    // 1 is dark and 2 is light, as the expected rows pair them with the text colours.
    int scheme = 0;
    bool follows_desktop = false;
    QColor text;
    bool operator==(const Seen&) const = default;
};

Seen seen(WindowHost& host, QQuickWindow* window) {
    return {host.global<ui::StylePalette>().color_scheme(), host.global<ui::StylePalette>().follows_system(),
            window->property("text_colour").value<QColor>()};
}

// Theme.text as expected in the light and the dark scheme; a change of that colour in the theme
// has to be made here too.
const QColor light_text(0x1D1D1F);
const QColor dark_text(0xF2F2F7);

TEST_F(AppearanceTest, EveryWindowTakesTheRuleAlsoWhenRegisteredLater) {
    using A = settings::Appearance;
    struct Case {
        const char* name;
        std::vector<A> applied;
        ColorScheme desktop;
        Seen expected;
    };
    // A window that was ever forced keeps follows_desktop false, even after System: {Dark, System}
    // on a light desktop gives scheme 2 as a fixed value. Only the case that never forced a scheme
    // expects true.
    const Case cases[] = {
        {"light", {A::Light}, ColorScheme::dark, {2, false, light_text}},
        {"dark", {A::Dark}, ColorScheme::light, {1, false, dark_text}},
        {"system never forced follows the desktop", {A::System}, ColorScheme::dark, {1, true, dark_text}},
        {"system after dark takes a light desktop", {A::Dark, A::System}, ColorScheme::light, {2, false, light_text}},
        {"system after light takes a dark desktop", {A::Light, A::System}, ColorScheme::dark, {1, false, dark_text}},
        {"system after dark on a dark desktop stays dark",
         {A::Dark, A::System},
         ColorScheme::dark,
         {1, false, dark_text}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop_reports(c.desktop);
        AppearanceTargets targets;
        WindowHost first(window_file());
        QQuickWindow* first_window = make(first, targets);
        ASSERT_NE(first_window, nullptr);
        for (A appearance : c.applied) targets.apply(appearance);
        // Registered after the last apply(), so its state can only come from what targets
        // remembered, including that a scheme was once forced.
        WindowHost late(window_file());
        QQuickWindow* late_window = make(late, targets);
        ASSERT_NE(late_window, nullptr);
        EXPECT_EQ(seen(first, first_window), c.expected);
        EXPECT_EQ(seen(late, late_window), c.expected);
    }
}

TEST_F(AppearanceTest, LateWindowAfterForcedDarkIsDarkFromTheStart) {
    desktop_reports(ColorScheme::light);
    AppearanceTargets targets;
    WindowHost main(window_file());
    make(main, targets);
    targets.apply(settings::Appearance::Dark);
    WindowHost later(window_file());
    targets.add(later.global<StylePalette>());  // registered before its window is made, as a host does at start-up
    auto window = later.window();
    ASSERT_TRUE(window) << window.error();
    // There is no apply() after the registration, so the dark text comes from add() alone.
    EXPECT_EQ((*window)->property("text_colour").value<QColor>(), dark_text);
}

TEST_F(AppearanceTest, FollowStepTracksTheDesktopOnlyAfterAForcedScheme) {
    desktop_reports(ColorScheme::light);
    AppearanceTargets targets;
    WindowHost host(window_file());
    QQuickWindow* window = make(host, targets);
    ASSERT_NE(window, nullptr);

    targets.apply(settings::Appearance::System);
    targets.follow_system(settings::Appearance::System);
    EXPECT_TRUE(host.global<ui::StylePalette>().follows_system());  // nothing was ever written

    targets.apply(settings::Appearance::Dark);
    targets.apply(settings::Appearance::System);
    // Going back to System takes the desktop's scheme of that moment, light, and writes it as a
    // fixed value.
    EXPECT_EQ(seen(host, window), (Seen{2, false, light_text}));
    desktop_reports(ColorScheme::dark);
    EXPECT_EQ(ColorSchemeWatch::instance().current(), ColorScheme::dark);
    EXPECT_EQ(seen(host, window).scheme, 2);             // a forced window waits for the follow step
    targets.follow_system(settings::Appearance::Light);  // the preference is no longer System: nothing
    EXPECT_EQ(seen(host, window).scheme, 2);
    // Now the dark desktop is taken over, again as a fixed value, so follows_desktop stays false.
    targets.follow_system(settings::Appearance::System);
    EXPECT_EQ(seen(host, window), (Seen{1, false, dark_text}));
}

TEST_F(AppearanceTest, TimerFollowsAChangedDesktopWithinTwoSeconds) {
    desktop_reports(ColorScheme::light);
    auto targets = std::make_shared<AppearanceTargets>();
    auto settings = std::make_shared<settings::Settings>();
    WindowHost host(window_file());
    QQuickWindow* window = make(host, *targets);
    ASSERT_NE(window, nullptr);
    // Light and then System leaves the window no longer following by itself, so the change to dark
    // below has to come through the timer.
    targets->apply(settings::Appearance::Light);
    targets->apply(settings::Appearance::System);
    const auto timer = start_appearance_follow_timer(targets, settings);
    EXPECT_EQ(timer->interval(), 2000);
    EXPECT_TRUE(timer->isActive());
    desktop_reports(ColorScheme::dark);
    // One interval of 2000 ms and a second to spare.
    EXPECT_TRUE(testing::process_until([&] { return seen(host, window).scheme == 1; }, 3000));
}

TEST_F(AppearanceTest, ClosedWindowsAreLeftOut) {
    AppearanceTargets targets;
    {
        // The inner scope destroys the first host while targets lives on, so apply() below runs
        // with a registration whose window is gone.
        WindowHost gone(window_file());
        make(gone, targets);
    }
    WindowHost kept(window_file());
    QQuickWindow* window = make(kept, targets);
    ASSERT_NE(window, nullptr);
    targets.apply(settings::Appearance::Dark);
    EXPECT_EQ(seen(kept, window).scheme, 1);
}

}  // namespace
}  // namespace reelwarden::ui::shell
