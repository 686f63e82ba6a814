/*
 * Drives the program's QML controls through Qt's accessibility interfaces, as a screen reader's
 * requests would arrive, and checks what they report and what they ask for. A request goes from
 * the test to a control's interface, on to the control's signal, and into a handler in the scene
 * that stores the answer in a property of the root window, which the tests then read back.
 * Bindings carry that stored value back to the control, so a control without a handler must stay
 * as it was. The fixture loads the common scene afresh for each of its tests, while the tests for
 * modal dialogs and for Qt Quick's own buttons load scenes of their own.
 */
#include "ui/accessibility.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtGui/private/qaccessiblebridgeutils_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/accessible_application.h"
#include "support/test_support.h"
#include "ui/window_host.h"

namespace reelwarden::ui {
namespace {

// Registered while statics are initialised, so it is in place before the tests run; GoogleTest
// takes ownership and deletes it. The pointer is kept only because a call at namespace scope needs
// something to initialise.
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
    property bool picked: false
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
        Dropdown { objectName: "sort"; label: "Sort by"; model: ["Name", "Capture time"]; current_index: 1 }
        ControlPopup { objectName: "popup"; title: "Recent values"; width: 100; height: 40 }
        RegularLabel { objectName: "caption"; text: "Caption" }
        Item { objectName: "pick"; Accessible.role: Accessible.ListItem; Accessible.selectable: true; Accessible.selected: host.picked }
    }
}
)";

// GoogleTest builds a new fixture for each test, so values left on the host window by one test do
// not reach the next. Inside one test they do stay, which is why the loops over cases set the
// host's properties again.
class AccessibilityTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests may use window_ without
    // checking it for null.
    void SetUp() override {
        host_ = testing::scene_host(dir, scene);
        auto window = host_->window();
        ASSERT_TRUE(window) << window.error();
        window_ = *window;
    }

    QQuickItem* item(const char* name) const { return testing::named_item(*window_, name); }
    // The text fields expose their input element, not their frame.
    QQuickItem* input(const char* field) const { return item(field)->findChild<QQuickItem*>(QStringLiteral("input")); }
    // Qt keeps the interface in its own cache and owns it, so callers must not delete it. The
    // answer is null for an object Qt has no interface for, hence the checks before use.
    static QAccessibleInterface* accessible(QQuickItem* item) { return QAccessible::queryAccessibleInterface(item); }
    // A name the window lacks gives an invalid QVariant, which toInt() reads as 0. A check that
    // presses is still 0 therefore proves something only while the name matches the scene's
    // exactly.
    QVariant host(const char* property) const { return window_->property(property); }

    // Declared before host_ and so destroyed after it: the directory the scene was given outlives
    // the host.
    testing::TempDir dir;
    std::unique_ptr<WindowHost> host_;
    // Taken from host_ in SetUp and never deleted here.
    QQuickWindow* window_ = nullptr;
};

// Each action goes the way the desktop bridge sends it; only the host's answer changes anything.
TEST_F(AccessibilityTest, ActionsReachTheHostAndChangeNothingWithoutOne) {
    // The expected value is what the host property holds after one action, counted from the
    // starting values the loop sets: choice 0, rating 3, size 160, verify false.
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
             // Both ratings write the same host property but start from different values. "rating"
             // follows the host's 3, so one step gives 4 or 2. "high rating" has a fixed value of
             // 7 shown as 5, so a decrease asks for 5 - 1 = 4, not 7 - 1 = 6 and not the host's 3
             // - 1 = 2.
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
        // The cases share one window, so each starts from the same values. Without this the
        // decrease of "rating" would start from the 4 left by the increase before it and give 3
        // instead of 2.
        window_->setProperty("choice", 0);
        window_->setProperty("rating", 3);
        window_->setProperty("size", 160.0);
        window_->setProperty("verify", false);
        QQuickItem* control = item(c.control);
        QAccessibleInterface* iface = accessible(control);
        ASSERT_NE(iface, nullptr);
        // A property the control lacks reads as an invalid QVariant both before and after, so the
        // same two comparisons serve every kind of control without a host.
        const QVariant value_before = control->property("value");
        const QVariant checked_before = control->property("checked");
        // The action must be on offer first. Otherwise a case without a host would pass simply
        // because nothing was performed.
        ASSERT_TRUE(QAccessibleBridgeUtils::effectiveActionNames(iface).contains(c.action));
        QAccessibleBridgeUtils::performEffectiveAction(iface, c.action);
        if (c.host_property) {
            EXPECT_EQ(host(c.host_property), c.expected);
        } else {
            EXPECT_EQ(control->property("value"), value_before);
            EXPECT_EQ(control->property("checked"), checked_before);
        }
        // Checked after every case, not just those for the radio buttons. Both bind checked to the
        // host's choice, which is 0 or 1 throughout, so their answers must differ; a button that
        // assigned its own checked in QML would drop that binding and could stay checked beside
        // the other.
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
    // The slider runs from 96 to 256, so 999 arrives as 256 and -5 as 96, while 200.4 lies inside
    // the range and arrives as the whole number 200. The rating stops at 5, so 9 arrives as 5.
    // Text that is no number asks for nothing and leaves the 3 set before the write.
    for (const Case& c : {
             Case{"slider", 999, "size", 256.0},
             Case{"slider", -5, "size", 96.0},
             Case{"slider", 200.4, "size", 200.0},
             Case{"rating", 9, "rating", 5},
             Case{"rating", 1, "rating", 1},
             Case{"rating", QStringLiteral("not a number"), "rating", 3},
         }) {
        SCOPED_TRACE(std::string(c.control) + " " + c.written.toString().toStdString());
        // The last case depends on this: the one before it leaves a rating of 1, and the 3 it
        // expects is the value set here, still untouched.
        window_->setProperty("rating", 3);
        window_->setProperty("size", 160.0);
        QAccessibleInterface* iface = accessible(item(c.control));
        ASSERT_NE(iface->valueInterface(), nullptr);
        iface->valueInterface()->setCurrentValue(c.written);
        EXPECT_EQ(host(c.host_property), c.expected);
    }
    // 120 would show on either control if it were written: it is inside the slider's range but not
    // its 160, and even cut down to the rating's highest value, 5, it would differ from the 2
    // shown.
    for (const char* lone : {"lone slider", "lone rating"}) {
        SCOPED_TRACE(lone);
        QQuickItem* control = item(lone);
        const QVariant before = control->property("value");
        accessible(control)->valueInterface()->setCurrentValue(120);
        EXPECT_EQ(control->property("value"), before) << "a set value never writes the control itself";
    }
}

TEST_F(AccessibilityTest, ReportsTheRangeAndAValueInsideIt) {
    // Set straight on the host, so it passes no range check on the way in: the slider's value is
    // bound to 999 and the interface must still report 256. In the same way "high rating", with a
    // value of 7, must report 5.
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

// The list must hold exactly one entry with the whole new text, so a write that came through as
// two edits, or as a clearing followed by an insertion, would fail. The disabled field's handler
// adds to presses instead, so an edit that got through would show there.
TEST_F(AccessibilityTest, TextWrittenByAssistiveTechnologyIsAnEdit) {
    accessible(input("name"))->setText(QAccessible::Value, QStringLiteral("Day 2"));
    EXPECT_EQ(host("edits").toStringList(), QStringList{QStringLiteral("Day 2")});
    accessible(input("off field"))->setText(QAccessible::Value, QStringLiteral("y"));
    EXPECT_EQ(host("presses").toInt(), 0) << "a disabled field takes no edit";
}

TEST_F(AccessibilityTest, DisabledControlsReportDisabledAndTakeNoAction) {
    struct Case {
        const char* name;
        // True for the text fields, whose interface is that of the inner input element and not of
        // the named item.
        bool field;
    };
    // The last field is not disabled itself: it takes that from the Item around it, so the
    // reported state has to follow the effective enabled value. It has no handler, so for it the
    // two state checks carry the proof.
    for (const Case& c : {Case{"off button", false}, Case{"off icon button", false}, Case{"off check box", false},
                          Case{"off radio", false}, Case{"off dropdown", false}, Case{"off field", true},
                          Case{"field in a disabled box", true}}) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* iface = accessible(c.field ? input(c.name) : item(c.name));
        ASSERT_NE(iface, nullptr);
        EXPECT_TRUE(iface->state().disabled);
        EXPECT_FALSE(iface->state().focusable);
        // Performs whatever the control still offers, which may be nothing. The handlers of the
        // disabled controls all add to the same counter, so one check after the loop covers them
        // together.
        for (const QString& action : QAccessibleBridgeUtils::effectiveActionNames(iface))
            QAccessibleBridgeUtils::performEffectiveAction(iface, action);
    }
    EXPECT_EQ(host("presses").toInt(), 0);
    // The counter-check: a state that called every control disabled would pass the loop above but
    // fail here.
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
    // The rating is the case to note: it takes value writes and steps, yet Tab passes it by, so it
    // must not claim the focus. "off button" shows that a control which is focusable when enabled
    // loses the claim when disabled.
    for (const Case& c : {Case{"button", false, true}, Case{"verify", false, true}, Case{"first", false, true},
                          Case{"name", true, true}, Case{"rating", false, false}, Case{"slider", false, true},
                          Case{"mute", false, true}, Case{"dropdown", false, true}, Case{"caption", false, false},
                          Case{"off button", false, false}}) {
        SCOPED_TRACE(c.name);
        QQuickItem* control = c.field ? input(c.name) : item(c.name);
        QAccessibleInterface* iface = accessible(control);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->state().focusable, c.focusable);
        // The state and the offered action are told separately, so both are compared with the same
        // expectation; a control that reports one without the other fails.
        EXPECT_EQ(
            QAccessibleBridgeUtils::effectiveActionNames(iface).contains(QAccessibleActionInterface::setFocusAction()),
            c.focusable);
    }
    // Everything Tab goes through says so.
    std::vector<QQuickItem*> reached;
    // The focus chain is a ring, so the walk ends at the first item it meets a second time;
    // without that test it would never stop. It also ends should the chain give null.
    for (QQuickItem* at = item("first"); at && std::find(reached.begin(), reached.end(), at) == reached.end();
         at = at->nextItemInFocusChain(true)) {
        reached.push_back(at);
        ASSERT_NE(accessible(at), nullptr) << at->objectName().toStdString();
        EXPECT_TRUE(accessible(at)->state().focusable) << at->objectName().toStdString();
    }
    // Guards against a chain that leads straight back to its start, where the loop would have
    // checked one item and proved next to nothing.
    EXPECT_GE(reached.size(), 5u);
}

// A window with a modal dialog open answers no action behind it, whether the dialog is a modal popup
// in the window (as Qt Quick's file dialogs are) or a modal window over it; the dialog's own do.
TEST(AccessibilityModal, NothingBehindAModalDialogAnswers) {
    testing::TempDir dir;
    // Two counters on the root window keep the sides apart: presses counts what reaches the button
    // and the field behind, dialog_presses what reaches the popup's button and the modal window's.
    // Both are read from the root window, even for the press made in the other window.
    const auto host = testing::scene_host(dir, R"(
import QtQuick
import QtQuick.Templates as T
import QtQuick.Window
import Reelwarden
Window {
    id: host
    property int presses: 0
    property int dialog_presses: 0
    width: 400
    height: 300
    visible: true
    PushButton { objectName: "behind"; text: "Import…"; onClicked: host.presses++ }
    TextField { objectName: "field"; y: 40; onEdited: host.presses++ }
    T.Popup {
        objectName: "popup"
        modal: true
        width: 200
        height: 100
        PushButton { objectName: "in popup"; text: "Open"; onClicked: host.dialog_presses++ }
    }
    Window {
        objectName: "modal window"
        modality: Qt.ApplicationModal
        transientParent: host
        width: 200
        height: 100
        PushButton { objectName: "in window"; text: "OK"; onClicked: host.dialog_presses++ }
    }
}
)");
    const auto window = host->window();
    ASSERT_TRUE(window) << window.error();
    QQuickWindow& main = **window;
    // Hands on the result of the press so that the first call can insist on it. Behind a dialog
    // the result is ignored and the counter decides.
    const auto press_named = [&](QQuickWindow& in, const char* name) {
        return testing::press(testing::named_item(in, name));
    };
    const auto write_field = [&] {
        QQuickItem* input = testing::named_item(main, "field")->findChild<QQuickItem*>(QStringLiteral("input"));
        QAccessible::queryAccessibleInterface(input)->setText(QAccessible::Value, QStringLiteral("x"));
    };
    // Sets the baseline: one press and one edit make 2. It shows that both ways in work, so a
    // count that stays at 2 later is the dialog's doing.
    ASSERT_TRUE(press_named(main, "behind"));
    write_field();
    EXPECT_EQ(main.property("presses").toInt(), 2) << "with no dialog open";

    QObject* popup = main.findChild<QObject*>(QStringLiteral("popup"));
    // Opened by name through the meta-object, since the popup is held here as a plain QObject. The
    // check that follows matters: with the popup still closed, the controls behind it would
    // rightly answer.
    QMetaObject::invokeMethod(popup, "open");
    ASSERT_TRUE(popup->property("visible").toBool());
    press_named(main, "behind");
    write_field();
    EXPECT_EQ(main.property("presses").toInt(), 2) << "behind the modal popup";
    press_named(main, "in popup");
    EXPECT_EQ(main.property("dialog_presses").toInt(), 1);
    // The popup has to be gone before the modal window is tried, or it could be what holds back
    // the main window's controls in the next part.
    QMetaObject::invokeMethod(popup, "close");
    ASSERT_FALSE(popup->property("visible").toBool());

    auto* dialog = main.findChild<QQuickWindow*>(QStringLiteral("modal window"));
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    press_named(main, "behind");
    write_field();
    EXPECT_EQ(main.property("presses").toInt(), 2) << "behind the modal window";
    // The popup's button brought this counter to 1, so the press in the modal window must bring it
    // to 2.
    press_named(*dialog, "in window");
    EXPECT_EQ(main.property("dialog_presses").toInt(), 2);
    dialog->hide();
    // Only the button is pressed this time, so the count goes from 2 to 3. It proves that the
    // block is lifted with the dialog and does not outlast it.
    press_named(main, "behind");
    EXPECT_EQ(main.property("presses").toInt(), 3) << "once the dialog is gone";
}

// Qt Quick's own buttons, as its dialogs, menus and menu bar are made of, take Press as a click; a
// disabled one takes none. Each is named: offscreen, Qt's accessibility is never active, and Qt Quick's
// controls show themselves to it only once something of their Accessible is set (as the program's
// menu entries and titles set their names; on the desktop bus every control shows itself).
TEST(AccessibilityQtButtons, PressClicksQtQuicksOwnButtons) {
    testing::TempDir dir;
    const auto host = testing::scene_host(dir, R"(
import QtQuick
import QtQuick.Templates as T
import QtQuick.Window
Window {
    id: host
    property var heard: []
    width: 300
    height: 200
    visible: true
    Column {
        T.Button {
            objectName: "button"; width: 80; height: 20; Accessible.name: "Open"
            onClicked: host.heard = host.heard.concat(["button"])
        }
        T.MenuItem {
            objectName: "entry"; width: 80; height: 20; Accessible.name: "About Reelwarden"
            onTriggered: host.heard = host.heard.concat(["entry"])
        }
        T.MenuBarItem {
            objectName: "title"; width: 80; height: 20; Accessible.name: "Help"
            onTriggered: host.heard = host.heard.concat(["title"])
        }
        T.Button {
            objectName: "off"; enabled: false; width: 80; height: 20; Accessible.name: "Cancel"
            onClicked: host.heard = host.heard.concat(["off"])
        }
    }
}
)");
    const auto window = host->window();
    ASSERT_TRUE(window) << window.error();
    // The result of each press is not looked at, as the disabled button is meant to take none;
    // what was heard decides.
    for (const char* name : {"button", "entry", "title", "off"}) testing::press(testing::named_item(**window, name));
    // The handlers append their names, so the list proves the order and that each enabled control
    // was clicked exactly once, as well as the silence of "off".
    EXPECT_EQ((*window)->property("heard").toStringList(), QStringList({"button", "entry", "title"}));
    EXPECT_EQ(testing::accessible(testing::named_item(**window, "title"))->role(), QAccessible::MenuItem)
        << "a title of the menu bar is an item of the bar";
}

// A drop-down is named by what it chooses; its choice is its value, and its text, which the desktop's
// bridge carries and screen readers read as a combo box's value.
TEST_F(AccessibilityTest, ADropDownIsNamedByItsPurposeWithItsChoiceAsValue) {
    QQuickItem* sort = item("sort");
    QAccessibleInterface* accessible_sort = accessible(sort);
    ASSERT_NE(accessible_sort, nullptr);
    EXPECT_EQ(accessible_sort->role(), QAccessible::ComboBox);
    // The scene already starts at index 1, so the first round reads the initial choice and the
    // second a changed one. The same interface is used for both, which shows that it follows the
    // control and keeps no old text.
    for (const auto& [index, choice] :
         {std::pair{1, QStringLiteral("Capture time")}, std::pair{0, QStringLiteral("Name")}}) {
        SCOPED_TRACE(choice.toStdString());
        sort->setProperty("current_index", index);
        EXPECT_EQ(accessible_sort->text(QAccessible::Name), QStringLiteral("Sort by"));
        EXPECT_EQ(accessible_sort->text(QAccessible::Value), choice);
        QAccessibleTextInterface* text = accessible_sort->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->characterCount(), choice.size());
        EXPECT_EQ(text->text(0, text->characterCount()), choice);
        int start = -1, end = -1;
        // Asks for a word but expects the whole choice. "Capture time" has a space after its
        // seventh character, so a split by words would stop there; the range must instead run from
        // 0 to 12, and for "Name" from 0 to 4.
        EXPECT_EQ(text->textAtOffset(2, QAccessible::WordBoundary, &start, &end), choice);
        EXPECT_EQ(std::pair(start, end), std::pair(0, static_cast<int>(choice.size())));
    }
    // Other controls keep Qt's own text: a button has none to read.
    EXPECT_EQ(accessible(item("button"))->textInterface(), nullptr);
}

// A popup is named by its title, as a menu by its own.
TEST_F(AccessibilityTest, APopupIsNamedByItsTitle) {
    QObject* control = nullptr;
    // Items are passed over because one may carry the same name; what is wanted is the popup
    // object itself, which has open() and contentItem.
    for (QObject* object : window_->findChildren<QObject*>())
        if (object->objectName() == QStringLiteral("popup") && !qobject_cast<QQuickItem*>(object)) control = object;
    ASSERT_NE(control, nullptr);
    QMetaObject::invokeMethod(control, "open");
    auto* shown = control->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(shown, nullptr);
    // The title is the name of the item that wraps the content, not of the content, hence the step
    // up to the parent.
    QAccessibleInterface* frame = accessible(shown->parentItem());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->text(QAccessible::Name), QStringLiteral("Recent values"));
    QMetaObject::invokeMethod(control, "close");
}

TEST_F(AccessibilityTest, SecretFieldExposesNoText) {
    // The field's real text has seven characters and the field has no label. The calls below use 0
    // and 7, the two ends of that text, so an interface that looked at the real text would have
    // something to give away, be it characters or just their number.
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

    // Selecting and copying go to the input element directly, past the accessibility interface.
    // The clipboard is first given a known text, so a copy of anything, even of an empty string,
    // would show as a change.
    QMetaObject::invokeMethod(secret, "selectAll");
    EXPECT_EQ(text->selectionCount(), 0);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QMetaObject::invokeMethod(secret, "copy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before")) << "the clear text is never copied";

    EXPECT_EQ(accessible(input("named secret"))->text(QAccessible::Name), QStringLiteral("Secret key"))
        << "the name it is given is no secret";

    // The counterpart: a field that is no password must still give its text, or hiding the text of
    // every field would pass this test.
    QAccessibleTextInterface* plain = accessible(input("name"))->textInterface();
    EXPECT_EQ(plain->text(0, plain->characterCount()), QStringLiteral("Day 1")) << "other fields keep their text";
}

// A screen reader reads a field by the line at its caret, split into runs of attributes: with the caret at
// the end, where Tab puts it, the line is the whole text, and so is the one run.
TEST_F(AccessibilityTest, AFieldReadsItsWholeTextWhereverTheCaretStands) {
    QQuickItem* field = input("name");
    // "Day 1" has five characters, so position 5 puts the caret behind the last one. The loop asks
    // for that offset too, where no character stands and the line must still be the whole text,
    // from 0 to 5.
    field->setProperty("cursorPosition", 5);
    QAccessibleTextInterface* text = accessible(field)->textInterface();
    ASSERT_NE(text, nullptr);
    for (const int offset : {0, 2, 4, 5}) {
        int start = -1, end = -1;
        EXPECT_EQ(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end), QStringLiteral("Day 1"))
            << offset;
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 5);
        // Set back to -1 so that attributes() has to fill in both ends itself; otherwise the 0 and
        // 5 left by textAtOffset would satisfy the checks.
        start = end = -1;
        EXPECT_EQ(text->attributes(offset, &start, &end), QString());
        EXPECT_EQ(start, 0) << "one run, no attributes";
        EXPECT_EQ(end, 5);
    }
}

// Qt's desktop bridge drops a change of the selected state; each goes out again as a selection event,
// which the bridge tells as that state.
TEST_F(AccessibilityTest, EachChangeOfTheSelectedStateIsSentAsASelectionEvent) {
    QQuickItem* pick = item("pick");
    ASSERT_NE(accessible(pick), nullptr);
    QCoreApplication::processEvents();  // the item is followed once its accessibility is whole
    // Static because the update handler is a plain function pointer: the lambda may not capture,
    // but it can use a static local. It outlives the test, so it is emptied first in case the test
    // is run again in the same process.
    static std::vector<QAccessible::Event> sent;
    sent.clear();
    // As while a screen reader listens: Qt sends no event otherwise.
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_NE(platform, nullptr);
    const bool was_active = platform->isActive();
    platform->setActive(true);
    // Takes the place of the handler installed before, which gets no events until it is put back.
    // From the switch to active up to the restoring lines nothing may leave the test early, such
    // as a failing ASSERT, or later tests would inherit this handler and the active state.
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        if (event->type() == QAccessible::SelectionAdd || event->type() == QAccessible::SelectionRemove)
            sent.push_back(event->type());
    });
    window_->setProperty("picked", true);
    window_->setProperty("picked", true);  // no change: nothing sent
    window_->setProperty("picked", false);
    QAccessible::installUpdateHandler(before);
    platform->setActive(was_active);
    // Three writes but two events: true sends the addition, the second true changes nothing, and
    // false sends the removal. Compared as a whole list, so an extra event or a wrong order fails
    // as well.
    EXPECT_EQ(sent, (std::vector{QAccessible::SelectionAdd, QAccessible::SelectionRemove}));
}

}  // namespace
}  // namespace reelwarden::ui
