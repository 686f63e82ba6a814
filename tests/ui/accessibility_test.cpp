#include "ui/accessibility.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QtGui/private/qaccessiblebridgeutils_p.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/accessible_application.h"
#include "support/test_support.h"
#include "ui/window_host.h"

namespace reelwarden::ui {
namespace {

const auto* const gui_environment = ::testing::AddGlobalTestEnvironment(new testing::AccessibleApplication);

// Controls with hosts that store what they are asked for, and the same controls with no host.
const std::string scene = R"(
import QtQuick
import QtQuick.Window
import Reelwarden
Window {
    id: host
    property int choice: 0
    property int rating: 3
    property real size: 160
    property bool verify: false
    property var edits: []
    property int presses: 0
    Column {
        RadioButton { objectName: "first"; text: "Transfer"; checked: host.choice === 0; onClicked: host.choice = 0 }
        RadioButton { objectName: "second"; text: "Source"; checked: host.choice === 1; onClicked: host.choice = 1 }
        CheckBox { objectName: "verify"; text: "Verify"; checked: host.verify; onToggled: v => host.verify = v }
        Rating { objectName: "rating"; value: host.rating; onRated: v => host.rating = v }
        Rating { objectName: "lone rating"; value: 2 }
        Rating { objectName: "high rating"; value: 7; onRated: v => host.rating = v }
        ValueSlider { objectName: "slider"; from: 96; to: 256; value: host.size; onMoved: v => host.size = v }
        ValueSlider { objectName: "lone slider"; from: 96; to: 256; value: 160 }
        TrackToggle { objectName: "mute"; text: "M"; accessible_label: "Mute A1" }
        TextField { objectName: "name"; text: "Day 1"; onEdited: t => host.edits = host.edits.concat([t]) }
        TextField { objectName: "secret"; text: "hunter2"; password: true }
        TextField { objectName: "named secret"; label: "Secret key"; text: "hunter2"; password: true }
        PushButton { objectName: "button"; text: "Go"; onClicked: host.presses++ }
        PushButton { objectName: "off button"; text: "Go"; enabled: false; onClicked: host.presses++ }
        IconButton { objectName: "off icon button"; label: "Loupe"; enabled: false; onClicked: host.presses++ }
        CheckBox { objectName: "off check box"; text: "Eject"; enabled: false; onToggled: host.presses++ }
        RadioButton { objectName: "off radio"; text: "Off"; enabled: false; onClicked: host.presses++ }
        Dropdown { objectName: "off dropdown"; model: ["Copy"]; enabled: false; onSelected: host.presses++ }
        TextField { objectName: "off field"; text: "x"; enabled: false; onEdited: host.presses++ }
        Item { enabled: false; TextField { objectName: "field in a disabled box" } }
        Dropdown { objectName: "dropdown"; model: ["Copy"] }
        RegularLabel { objectName: "caption"; text: "Caption" }
    }
}
)";

class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = testing::scene_host(dir, scene);
        auto window = host_->window();
        ASSERT_TRUE(window) << window.error();
        window_ = *window;
    }

    QQuickItem* item(const char* name) const { return testing::named_item(*window_, name); }
    // The text fields expose their input element, not their frame.
    QQuickItem* input(const char* field) const { return item(field)->findChild<QQuickItem*>(QStringLiteral("input")); }
    static QAccessibleInterface* accessible(QQuickItem* item) { return QAccessible::queryAccessibleInterface(item); }
    QVariant host(const char* property) const { return window_->property(property); }

    testing::TempDir dir;
    std::unique_ptr<WindowHost> host_;
    QQuickWindow* window_ = nullptr;
};

// Each action goes the way the desktop bridge sends it; only the host's answer changes anything.
TEST_F(AccessibilityTest, ActionsReachTheHostAndChangeNothingWithoutOne) {
    struct Case {
        const char* control;
        QString action;
        const char* host_property;  // nullptr: a control without a host
        QVariant expected;
    };
    const QString toggle = QAccessibleActionInterface::toggleAction();
    const QString press = QAccessibleActionInterface::pressAction();
    const QString increase = QAccessibleActionInterface::increaseAction();
    const QString decrease = QAccessibleActionInterface::decreaseAction();
    for (const Case& c : {
             Case{"second", toggle, "choice", 1},
             Case{"first", press, "choice", 0},
             Case{"verify", toggle, "verify", true},
             Case{"rating", increase, "rating", 4},
             Case{"rating", decrease, "rating", 2},
             Case{"high rating", increase, "rating", 3},  // shown as 5 already: nothing asked
             Case{"high rating", decrease, "rating", 4},
             Case{"slider", increase, "size", 161.0},
             Case{"slider", decrease, "size", 159.0},
             Case{"lone rating", increase, nullptr, {}},
             Case{"lone slider", increase, nullptr, {}},
             Case{"mute", toggle, nullptr, {}},
         }) {
        SCOPED_TRACE(std::string(c.control) + " " + c.action.toStdString());
        window_->setProperty("choice", 0);
        window_->setProperty("rating", 3);
        window_->setProperty("size", 160.0);
        window_->setProperty("verify", false);
        QQuickItem* control = item(c.control);
        QAccessibleInterface* iface = accessible(control);
        ASSERT_NE(iface, nullptr);
        const QVariant value_before = control->property("value");
        const QVariant checked_before = control->property("checked");
        ASSERT_TRUE(QAccessibleBridgeUtils::effectiveActionNames(iface).contains(c.action));
        QAccessibleBridgeUtils::performEffectiveAction(iface, c.action);
        if (c.host_property) {
            EXPECT_EQ(host(c.host_property), c.expected);
        } else {
            EXPECT_EQ(control->property("value"), value_before);
            EXPECT_EQ(control->property("checked"), checked_before);
        }
        EXPECT_NE(item("first")->property("checked"), item("second")->property("checked"))
            << "exactly one button of the group is checked";
    }
}

TEST_F(AccessibilityTest, ValueWritesAskTheHostInsideTheRange) {
    struct Case {
        const char* control;
        QVariant written;
        const char* host_property;
        QVariant expected;
    };
    for (const Case& c : {
             Case{"slider", 999, "size", 256.0},
             Case{"slider", -5, "size", 96.0},
             Case{"slider", 200.4, "size", 200.0},
             Case{"rating", 9, "rating", 5},
             Case{"rating", 1, "rating", 1},
             Case{"rating", QStringLiteral("not a number"), "rating", 3},
         }) {
        SCOPED_TRACE(std::string(c.control) + " " + c.written.toString().toStdString());
        window_->setProperty("rating", 3);
        window_->setProperty("size", 160.0);
        QAccessibleInterface* iface = accessible(item(c.control));
        ASSERT_NE(iface->valueInterface(), nullptr);
        iface->valueInterface()->setCurrentValue(c.written);
        EXPECT_EQ(host(c.host_property), c.expected);
    }
    for (const char* lone : {"lone slider", "lone rating"}) {
        SCOPED_TRACE(lone);
        QQuickItem* control = item(lone);
        const QVariant before = control->property("value");
        accessible(control)->valueInterface()->setCurrentValue(120);
        EXPECT_EQ(control->property("value"), before) << "a set value never writes the control itself";
    }
}

TEST_F(AccessibilityTest, ReportsTheRangeAndAValueInsideIt) {
    window_->setProperty("size", 999.0);
    QAccessibleValueInterface* slider = accessible(item("slider"))->valueInterface();
    EXPECT_EQ(slider->minimumValue().toDouble(), 96.0);
    EXPECT_EQ(slider->maximumValue().toDouble(), 256.0);
    EXPECT_EQ(slider->currentValue().toDouble(), 256.0);
    QAccessibleValueInterface* rating = accessible(item("high rating"))->valueInterface();
    EXPECT_EQ(rating->minimumValue().toInt(), 0);
    EXPECT_EQ(rating->maximumValue().toInt(), 5);
    EXPECT_EQ(rating->currentValue().toInt(), 5);
}

TEST_F(AccessibilityTest, TextWrittenByAssistiveTechnologyIsAnEdit) {
    accessible(input("name"))->setText(QAccessible::Value, QStringLiteral("Day 2"));
    EXPECT_EQ(host("edits").toStringList(), QStringList{QStringLiteral("Day 2")});
    accessible(input("off field"))->setText(QAccessible::Value, QStringLiteral("y"));
    EXPECT_EQ(host("presses").toInt(), 0) << "a disabled field takes no edit";
}

TEST_F(AccessibilityTest, DisabledControlsReportDisabledAndTakeNoAction) {
    struct Case {
        const char* name;
        bool field;
    };
    for (const Case& c : {Case{"off button", false}, Case{"off icon button", false}, Case{"off check box", false},
                          Case{"off radio", false}, Case{"off dropdown", false}, Case{"off field", true},
                          Case{"field in a disabled box", true}}) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* iface = accessible(c.field ? input(c.name) : item(c.name));
        ASSERT_NE(iface, nullptr);
        EXPECT_TRUE(iface->state().disabled);
        EXPECT_FALSE(iface->state().focusable);
        for (const QString& action : QAccessibleBridgeUtils::effectiveActionNames(iface))
            QAccessibleBridgeUtils::performEffectiveAction(iface, action);
    }
    EXPECT_EQ(host("presses").toInt(), 0);
    for (const char* name : {"button", "first", "verify"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(accessible(item(name))->state().disabled);
    }
    EXPECT_FALSE(accessible(input("name"))->state().disabled);
}

// Only what Tab reaches says it takes the focus and offers to take it; Qt says so of every button,
// link, tab, label and text.
TEST_F(AccessibilityTest, FocusableExactlyWhenTabReachesIt) {
    struct Case {
        const char* name;
        bool field;
        bool focusable;
    };
    for (const Case& c : {Case{"button", false, true}, Case{"verify", false, true}, Case{"first", false, true},
                          Case{"name", true, true}, Case{"rating", false, false}, Case{"slider", false, false},
                          Case{"mute", false, false}, Case{"dropdown", false, false}, Case{"caption", false, false},
                          Case{"off button", false, false}}) {
        SCOPED_TRACE(c.name);
        QQuickItem* control = c.field ? input(c.name) : item(c.name);
        QAccessibleInterface* iface = accessible(control);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->state().focusable, c.focusable);
        EXPECT_EQ(QAccessibleBridgeUtils::effectiveActionNames(iface).contains(QAccessibleActionInterface::setFocusAction()),
                  c.focusable);
    }
    // Everything Tab goes through says so.
    std::vector<QQuickItem*> reached;
    for (QQuickItem* at = item("first"); at && std::find(reached.begin(), reached.end(), at) == reached.end();
         at = at->nextItemInFocusChain(true)) {
        reached.push_back(at);
        ASSERT_NE(accessible(at), nullptr) << at->objectName().toStdString();
        EXPECT_TRUE(accessible(at)->state().focusable) << at->objectName().toStdString();
    }
    EXPECT_GE(reached.size(), 5u);
}

TEST_F(AccessibilityTest, SecretFieldExposesNoText) {
    QQuickItem* secret = input("secret");
    QAccessibleInterface* iface = accessible(secret);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    EXPECT_TRUE(iface->state().passwordEdit);
    EXPECT_EQ(iface->text(QAccessible::Value), QString());
    EXPECT_EQ(iface->text(QAccessible::Name), QString());
    QAccessibleTextInterface* text = iface->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 0);
    EXPECT_EQ(text->text(0, 7), QString());
    int start = -1, end = -1;
    EXPECT_EQ(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end), QString());
    EXPECT_EQ(text->textAfterOffset(0, QAccessible::WordBoundary, &start, &end), QString());
    EXPECT_EQ(text->textBeforeOffset(7, QAccessible::CharBoundary, &start, &end), QString());

    QMetaObject::invokeMethod(secret, "selectAll");
    EXPECT_EQ(text->selectionCount(), 0);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QMetaObject::invokeMethod(secret, "copy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before")) << "the clear text is never copied";

    EXPECT_EQ(accessible(input("named secret"))->text(QAccessible::Name), QStringLiteral("Secret key"))
        << "the name it is given is no secret";

    QAccessibleTextInterface* plain = accessible(input("name"))->textInterface();
    EXPECT_EQ(plain->text(0, plain->characterCount()), QStringLiteral("Day 1")) << "other fields keep their text";
}

}  // namespace
}  // namespace reelwarden::ui
