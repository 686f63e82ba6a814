#include "ui/text_entry_on_tab.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "support/gui_test_main.h"

namespace reelwarden::ui {
namespace {

// A window with a line field, a multi-line field and a last field, each holding "Dusk" with its cursor
// at the start.
bool filter_installed() {
    static const bool installed = (install_text_entry_on_tab(*qGuiApp), true);
    return installed;
}

struct Fields {
    bool filtered = filter_installed();
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;

    Fields() {
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            Window {
                width: 300; height: 200; visible: true
                Column {
                    TextInput { objectName: "first"; width: 200; height: 20; text: "Dusk"; activeFocusOnTab: true
                                focus: true }
                    TextEdit { objectName: "second"; width: 200; height: 40; text: "Dusk"; activeFocusOnTab: true }
                    TextInput { objectName: "third"; width: 200; height: 20; text: "Dusk"; activeFocusOnTab: true }
                }
            })",
                          QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        EXPECT_NE(window, nullptr) << component.errorString().toStdString();
        if (!window) return;
        for (const char* name : {"first", "second", "third"}) field(name)->setProperty("cursorPosition", 0);
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QQuickItem* field(const char* name) const { return window->findChild<QQuickItem*>(QString::fromLatin1(name)); }
    int cursor(const char* name) const { return field(name)->property("cursorPosition").toInt(); }
};

TEST(TextEntryOnTab, TabAndShiftTabPutTheCursorAtTheEnd) {
    Fields fields;
    ASSERT_TRUE(fields.window);
    ASSERT_TRUE(fields.field("first")->hasActiveFocus());
    QTest::keyClick(fields.window.get(), Qt::Key_Tab);
    ASSERT_TRUE(fields.field("second")->hasActiveFocus()) << "a multi-line field";
    EXPECT_EQ(fields.cursor("second"), 4);
    fields.field("second")->forceActiveFocus(Qt::TabFocusReason);  // as a field hands Tab on itself
    fields.field("third")->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_EQ(fields.cursor("third"), 4);
    fields.field("first")->setProperty("cursorPosition", 1);
    fields.field("second")->setProperty("cursorPosition", 0);
    QTest::keyClick(fields.window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(fields.field("second")->hasActiveFocus());
    EXPECT_EQ(fields.cursor("second"), 4);
}

TEST(TextEntryOnTab, AClickOrTheProgramPlacesTheCursorItself) {
    Fields fields;
    ASSERT_TRUE(fields.window);
    QTest::mouseClick(fields.window.get(), Qt::LeftButton, {}, fields.field("third")->mapToScene({1, 10}).toPoint());
    ASSERT_TRUE(fields.field("third")->hasActiveFocus());
    EXPECT_EQ(fields.cursor("third"), 0) << "the click's place";
    fields.field("second")->forceActiveFocus(Qt::OtherFocusReason);
    EXPECT_EQ(fields.cursor("second"), 0);
}

}  // namespace
}  // namespace reelwarden::ui

REELWARDEN_GUI_TEST_MAIN()
