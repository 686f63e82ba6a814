/*
 * Checks that a text field entered by Tab or Shift+Tab gets its cursor at the end of its text,
 * while read-only texts, clicks and focus set by the program leave the cursor alone. Each test
 * builds a Fields window, whose constructor has the application-wide filter installed first, moves
 * the focus and reads the cursor back. The cursor moves only after the focus change, through
 * queued events, so tests call settle() before they expect it at the end. One test also records
 * accessibility events to check their order.
 */
#include "ui/text_entry_on_tab.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <gtest/gtest.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "support/gui_test_main.h"

namespace reelwarden::ui {
namespace {

// A window with a line field, a multi-line field, a last field and a read-only text, each holding "Dusk"
// with its cursor at the start, named for assistive technology.
bool filter_installed() {
    // A static initialiser runs once per process, so the filter goes onto the application a single
    // time however many Fields are built.
    static const bool installed = (install_text_entry_on_tab(*qGuiApp), true);
    return installed;
}

// The order of members matters: the filter is in place before the window exists, and the window,
// declared after the engine, is destroyed before it.
struct Fields {
    bool filtered = filter_installed();
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;

    // A constructor cannot use the ASSERT macros, which return from the function, so a failure
    // here leaves window null and each test asserts on it before using a field.
    Fields() {
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            Window {
                width: 300; height: 200; visible: true
                Column {
                    TextInput { objectName: "first"; width: 200; height: 20; text: "Dusk"; activeFocusOnTab: true
                                focus: true; Accessible.name: "First" }
                    TextEdit { objectName: "second"; width: 200; height: 40; text: "Dusk"; activeFocusOnTab: true
                               Accessible.name: "Second" }
                    TextInput { objectName: "third"; width: 200; height: 20; text: "Dusk"; activeFocusOnTab: true
                                Accessible.name: "Third" }
                    TextEdit { objectName: "read"; width: 200; height: 40; text: "Dusk"; activeFocusOnTab: true
                               readOnly: true; Accessible.name: "Read" }
                }
            })",
                          QUrl());
        // The cast gives null both when the QML fails to load and when its root is not a window.
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        EXPECT_NE(window, nullptr) << component.errorString().toStdString();
        if (!window) return;
        // Every cursor is put at 0, so a later 4, the length of "Dusk", can only come from a move.
        for (const char* name : {"first", "second", "third", "read"}) field(name)->setProperty("cursorPosition", 0);
        // An item has active focus only while its window is active, so the tests cannot start
        // before the window is.
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Finds the item by its objectName and gives null for an unknown name, which cursor() does not
    // check for.
    QQuickItem* field(const char* name) const { return window->findChild<QQuickItem*>(QString::fromLatin1(name)); }
    int cursor(const char* name) const { return field(name)->property("cursorPosition").toInt(); }
};

// The cursor moves once the focus has been taken and told, when the events queued meanwhile are handled.
void settle() { QCoreApplication::processEvents(); }

TEST(TextEntryOnTab, TabAndShiftTabPutTheCursorAtTheEnd) {
    Fields fields;
    ASSERT_TRUE(fields.window);
    ASSERT_TRUE(fields.field("first")->hasActiveFocus());
    QTest::keyClick(fields.window.get(), Qt::Key_Tab);
    settle();
    ASSERT_TRUE(fields.field("second")->hasActiveFocus()) << "a multi-line field";
    EXPECT_EQ(fields.cursor("second"), 4);
    fields.field("second")->forceActiveFocus(Qt::TabFocusReason);  // as a field hands Tab on itself
    fields.field("third")->forceActiveFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(fields.cursor("third"), 4);
    fields.field("first")->setProperty("cursorPosition", 1);
    // The first half left this cursor at 4. Without putting it back, the check after Shift+Tab
    // would pass even if nothing moved.
    fields.field("second")->setProperty("cursorPosition", 0);
    QTest::keyClick(fields.window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    settle();
    ASSERT_TRUE(fields.field("second")->hasActiveFocus());
    EXPECT_EQ(fields.cursor("second"), 4);
}

// A screen reader hears a field entered by Tab as focused before its caret moves: a caret event first
// would have it move on silently.
TEST(TextEntryOnTab, TheFocusIsToldBeforeTheCaretMoves) {
    Fields fields;
    ASSERT_TRUE(fields.window);
    // The update handler is a plain function pointer, so its lambda can capture nothing and needs
    // a static list to write to. The list outlives the test and is cleared for a repeated run.
    static std::vector<std::pair<QAccessible::Event, QObject*>> told;
    told.clear();
    // As while a screen reader listens: Qt tells nothing otherwise.
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_NE(platform, nullptr);
    const bool was_active = platform->isActive();
    platform->setActive(true);
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        if (event->type() == QAccessible::Focus || event->type() == QAccessible::TextCaretMoved)
            told.emplace_back(event->type(), event->object());
    });
    QTest::keyClick(fields.window.get(), Qt::Key_Tab);
    settle();
    // The old handler and active state are put back before the assertions below, so one that ends
    // the test early cannot leave the recording on for later tests.
    QAccessible::installUpdateHandler(before);
    platform->setActive(was_active);
    EXPECT_EQ(fields.cursor("second"), 4);
    // Events of other fields are dropped, such as those of the field that loses the focus; only
    // the order within the second field counts.
    const std::vector<std::pair<QAccessible::Event, QObject*>> second_alone = [&] {
        std::vector<std::pair<QAccessible::Event, QObject*>> found;
        for (const auto& event : told)
            if (event.second == fields.field("second")) found.push_back(event);
        return found;
    }();
    ASSERT_FALSE(second_alone.empty());
    EXPECT_EQ(second_alone.front().first, QAccessible::Focus);
    EXPECT_NE(std::find_if(second_alone.begin(), second_alone.end(),
                           [](const auto& event) { return event.first == QAccessible::TextCaretMoved; }),
              second_alone.end())
        << "the caret's move is told too, after the focus";
}

// Nothing is typed into a read-only text: it is read on from where its caret stands.
TEST(TextEntryOnTab, AReadOnlyTextKeepsItsCaret) {
    Fields fields;
    ASSERT_TRUE(fields.window);
    // Focus starts on the third field because the read-only text is the next Tab stop after it.
    fields.field("third")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(fields.window.get(), Qt::Key_Tab);
    settle();
    ASSERT_TRUE(fields.field("read")->hasActiveFocus());
    EXPECT_EQ(fields.cursor("read"), 0);
}

TEST(TextEntryOnTab, AClickOrTheProgramPlacesTheCursorItself) {
    Fields fields;
    ASSERT_TRUE(fields.window);
    // One pixel from the left edge and halfway down the 20-pixel field is in front of the first
    // letter, so the click itself puts the cursor at 0.
    QTest::mouseClick(fields.window.get(), Qt::LeftButton, {}, fields.field("third")->mapToScene({1, 10}).toPoint());
    ASSERT_TRUE(fields.field("third")->hasActiveFocus());
    EXPECT_EQ(fields.cursor("third"), 0) << "the click's place";
    // The reason given is not Tab or Backtab, so the cursor has to stay where it was, even though
    // the field gains the focus.
    fields.field("second")->forceActiveFocus(Qt::OtherFocusReason);
    EXPECT_EQ(fields.cursor("second"), 0);
}

}  // namespace
}  // namespace reelwarden::ui

REELWARDEN_GUI_TEST_MAIN()
