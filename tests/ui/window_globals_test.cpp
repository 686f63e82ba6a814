/*
 * Checks that each QML engine holds its own set of C++ state records, and that QML bindings and
 * C++ code reach the same ones. Tests with a window write a small QML file, set records through
 * the host's global(), and read the bound properties back from the object that window() returns.
 * The others take records straight from a bare QQmlEngine with window_global and Theme::of. A
 * scheme written to StylePalette has to pass through Theme into the bindings at once, as no test
 * runs an event loop in between.
 */
#include "ui/window_globals.h"

#include <QQmlComponent>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "support/gui_application.h"
#include "support/test_support.h"
#include "ui/browser/browser_state.h"
#include "ui/browser/cell_playback_state.h"
#include "ui/style_palette.h"
#include "ui/theme.h"
#include "ui/uploads/uploads_panel_state.h"
#include "ui/window_host.h"

namespace reelwarden::ui {
namespace {

// The imports come first, so a body starts at its root element, on the fourth line of the file.
// The file name is fixed: a second call with the same folder replaces the earlier window under the
// same URL, which the retry test relies on.
QUrl write_window(const testing::TempDir& dir, const std::string& body) {
    const auto path = dir / "TestWindow.qml";
    testing::write_file(path, "import QtQuick\nimport QtQuick.Window\nimport Reelwarden\n" + body);
    return QUrl::fromLocalFile(QString::fromStdString(path.string()));
}

// Both properties are bindings, so a later write to a record shows in them without loading the
// window again.
const std::string reading_window =
    "Window { property color text_colour: Theme.text; property int thumbs: BrowserState.thumbnail_size }\n";

// GoogleTest makes a new fixture for each test, so no test sees a QML file left by another.
class WindowGlobalsTest : public ::testing::Test {
protected:
    // Qt needs its application object before an engine or a window is made, so it is set up ahead
    // of the test body.
    void SetUp() override { testing::gui_application(); }
    testing::TempDir dir;
};

TEST_F(WindowGlobalsTest, EachWindowKeepsItsOwnScheme) {
    const QUrl url = write_window(dir, reading_window);
    WindowHost first(url);
    WindowHost second(url);
    // Both hosts get scheme 2, the light one, before their QML loads, so the starting colours
    // don't depend on the desktop's setting.
    first.global<ui::StylePalette>().set_color_scheme(2);
    second.global<ui::StylePalette>().set_color_scheme(2);
    auto first_window = first.window();
    auto second_window = second.window();
    ASSERT_TRUE(first_window) << first_window.error();
    ASSERT_TRUE(second_window) << second_window.error();

    // Scheme 1 is the dark one. Only the first window's text may turn to F2F2F7; with a theme
    // shared between engines the second would leave 1D1D1F too.
    first.global<ui::StylePalette>().set_color_scheme(1);
    EXPECT_EQ((*first_window)->property("text_colour").value<QColor>(), QColor(0xF2F2F7));
    EXPECT_EQ((*second_window)->property("text_colour").value<QColor>(), QColor(0x1D1D1F));
    EXPECT_TRUE(Theme::of(first.engine()).dark());
    EXPECT_FALSE(Theme::of(second.engine()).dark());
}

TEST_F(WindowGlobalsTest, QmlSeesTheRecordsOfItsOwnWindow) {
    WindowHost first(write_window(dir, reading_window));
    // Written before the window exists and different from the starting size of 160, so a binding
    // to some other record would show here. The later write of 200 then proves that the binding
    // follows changes.
    first.global<ui::browser::BrowserState>().set_thumbnail_size(240);
    auto window = first.window();
    ASSERT_TRUE(window) << window.error();
    EXPECT_EQ((*window)->property("thumbs").toInt(), 240);
    first.global<ui::browser::BrowserState>().set_thumbnail_size(200);
    EXPECT_EQ((*window)->property("thumbs").toInt(), 200);
}

TEST_F(WindowGlobalsTest, ChildWindowOfTheSameEngineSharesTheTheme) {
    WindowHost host(
        write_window(dir, "Window { property Window popup: Window { property color text_colour: Theme.text } }\n"));
    host.global<ui::StylePalette>().set_color_scheme(2);
    auto window = host.window();
    ASSERT_TRUE(window) << window.error();
    auto* popup = (*window)->property("popup").value<QObject*>();
    ASSERT_NE(popup, nullptr);
    // The popup is a separate window but comes from the same engine, so this one write has to
    // reach it as well.
    host.global<ui::StylePalette>().set_color_scheme(1);
    EXPECT_EQ(popup->property("text_colour").value<QColor>(), QColor(0xF2F2F7));
}

TEST_F(WindowGlobalsTest, WindowIsMadeOnceAndRetriedAfterAFailure) {
    const QUrl url = write_window(dir, "Window { this is not QML }\n");
    WindowHost host(url);
    auto failed = host.window();
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().find("TestWindow.qml"), std::string::npos) << failed.error();

    // The host still holds the same URL, which now leads to valid QML. A host that kept the failed
    // result would return the first error again.
    write_window(dir, reading_window);
    auto made = host.window();
    ASSERT_TRUE(made) << made.error();
    auto again = host.window();
    ASSERT_TRUE(again);
    // These are pointers: once made, the window is handed out again and not built a second time.
    EXPECT_EQ(*made, *again);
}

TEST_F(WindowGlobalsTest, RootThatIsNoWindowIsRefused) {
    // An Item is valid QML, so the refusal comes from the check of the root object and not from
    // loading.
    WindowHost host(write_window(dir, "Item {}\n"));
    auto result = host.window();
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("not a window"), std::string::npos) << result.error();
}

TEST_F(WindowGlobalsTest, WritingTheStoredValueNotifiesNothing) {
    QQmlEngine engine;
    StylePalette& palette = window_global<StylePalette>(engine);
    browser::BrowserState& browser = window_global<browser::BrowserState>(engine);
    // Set before the spies are attached, so that only the repeated write below could be counted.
    palette.set_color_scheme(1);
    QSignalSpy scheme(&palette, &StylePalette::color_scheme_changed);
    QSignalSpy colours(&Theme::of(engine), &Theme::colors_changed);
    QSignalSpy label(&browser, &browser::BrowserState::delete_label_changed);
    palette.set_color_scheme(1);
    // This has to be the label a new BrowserState starts with, or the count of 0 fails. The
    // different label afterwards gives 1, which shows that the spy does listen.
    browser.set_delete_label(QStringLiteral("Delete…"));
    EXPECT_EQ(scheme.count(), 0);
    EXPECT_EQ(colours.count(), 0);
    EXPECT_EQ(label.count(), 0);
    browser.set_delete_label(QStringLiteral("Move to Trash"));
    EXPECT_EQ(label.count(), 1);
}

TEST_F(WindowGlobalsTest, FollowsTheDesktopUntilASchemeIsWritten) {
    QQmlEngine engine;
    StylePalette& palette = window_global<StylePalette>(engine);
    EXPECT_TRUE(palette.follows_system());
    palette.set_color_scheme(2);
    EXPECT_FALSE(palette.follows_system());
    EXPECT_EQ(palette.color_scheme(), 2);
}

TEST_F(WindowGlobalsTest, RequestsFromQmlReachTheControllersHandlers) {
    WindowHost host(
        write_window(dir,
                     "Window { function press() { UploadsPanelState.toggle_panel(); BrowserState.open_loupe(-1);"
                     " BrowserState.delete_selected(); BrowserState.report_thumbnail_size() } }\n"));
    auto window = host.window();
    ASSERT_TRUE(window) << window.error();
    QMetaObject::invokeMethod(*window, "press");  // without handlers nothing happens
    std::vector<std::string> calls;
    host.global<ui::uploads::UploadsPanelState>().on_toggle_panel = [&] { calls.push_back("toggle"); };
    host.global<ui::browser::BrowserState>().on_open_loupe = [&](int index) {
        calls.push_back("loupe " + std::to_string(index));
    };
    host.global<ui::browser::BrowserState>().on_delete_selected = [&] { calls.push_back("delete"); };
    host.global<ui::browser::BrowserState>().on_thumbnail_size = [&] { calls.push_back("size"); };
    QMetaObject::invokeMethod(*window, "press");
    EXPECT_EQ(calls, (std::vector<std::string>{"toggle", "loupe -1", "delete", "size"}));
}

TEST_F(WindowGlobalsTest, OneRecordPerEngine) {
    QQmlEngine first;
    QQmlEngine second;
    // Addresses are compared, not values: two engines with equal contents must still have separate
    // records.
    EXPECT_EQ(&window_global<browser::BrowserState>(first), &window_global<browser::BrowserState>(first));
    EXPECT_NE(&window_global<browser::BrowserState>(first), &window_global<browser::BrowserState>(second));
    EXPECT_EQ(&Theme::of(first), &Theme::of(first));
    EXPECT_NE(&Theme::of(first), &Theme::of(second));
    // QML's singleton is the record C++ holds.
    EXPECT_EQ(browser::BrowserState::create(&first, nullptr), &window_global<browser::BrowserState>(first));
    EXPECT_EQ(Theme::create(&first, nullptr), &Theme::of(first));
    // Nothing has written to the second engine's records, so these are the starting values.
    EXPECT_EQ(window_global<ui::browser::CellPlaybackState>(second).playing_index(), -1);
    EXPECT_EQ(window_global<ui::browser::BrowserState>(second).thumbnail_size(), 160);
}

}  // namespace
}  // namespace reelwarden::ui
