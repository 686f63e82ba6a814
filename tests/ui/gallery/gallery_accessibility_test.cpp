// The gallery's live controls as assistive technology drives them: the default action does what a
// click does, and a disabled control ignores it.
#include <QAccessible>
#include <QQuickItem>
#include <QtGui/private/qaccessiblebridgeutils_p.h>
#include <gtest/gtest.h>

#include "support/accessible_application.h"
#include "ui/window_host.h"

namespace reelwarden::ui {
namespace {

// Registered while the program's statics are initialised, so GoogleTest sets the application up
// before the first test builds its window. GoogleTest owns and deletes the environment; the
// pointer must not be deleted here.
const auto* const gui_environment = ::testing::AddGlobalTestEnvironment(new testing::AccessibleApplication);

class GalleryAccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto window = host_.window();
        // A fatal failure here keeps the test body from running, so the bodies may use window_
        // without a null check.
        ASSERT_TRUE(window) << window.error();
        window_ = *window;
    }
    QQuickItem* item(const char* name) const { return testing::named_item(*window_, name); }
    void act(const char* name, const QString& action) const {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item(name));
        ASSERT_NE(iface, nullptr) << name;
        // Whether the action was taken is not reported from here: callers must compare the
        // control's state afterwards, which also covers a disabled control that ignores it.
        QAccessibleBridgeUtils::performEffectiveAction(iface, action);
    }
    // The result is in name order, index 0 being radio_1, and the expected lists in the cases
    // follow that order.
    std::vector<bool> radios_checked() const {
        std::vector<bool> checked;
        for (const char* name : {"radio_1", "radio_2", "radio_3", "radio_4"})
            checked.push_back(item(name)->property("checked").toBool());
        return checked;
    }

    WindowHost host_{QUrl(QStringLiteral("qrc:/Reelwarden/ui/gallery/WidgetGalleryWindow.qml"))};
    QQuickWindow* window_ = nullptr;
};

TEST_F(GalleryAccessibilityTest, DefaultActionOnTheRadioButtonsActsAsAClick) {
    struct Case {
        const char* radio;
        QString action;
        std::vector<bool> checked;
    };
    const QString press = QAccessibleActionInterface::pressAction();
    const QString toggle = QAccessibleActionInterface::toggleAction();
    const std::vector<Case> cases = {
        {"radio_3", press, {false, false, true, true}},  {"radio_2", press, {false, false, true, true}},  // disabled
        {"radio_4", toggle, {false, false, true, true}},                                                  // disabled
        {"radio_1", toggle, {true, false, false, true}}, {"radio_2", toggle, {true, false, false, true}},
    };
    // The cases share one window and build on each other, so their order matters. After radio_3 is
    // pressed the state is false, false, true, true; toggling radio_1 then clears radio_3, while
    // the disabled radio_4 stays checked throughout.
    for (const Case& c : cases) {
        act(c.radio, c.action);
        EXPECT_EQ(radios_checked(), c.checked) << c.radio << " " << c.action.toStdString();
    }
    // The choice must also have reached the window's own property, which the checked flags alone
    // would not show.
    EXPECT_EQ(window_->property("radio_choice").toInt(), 0);
}

TEST_F(GalleryAccessibilityTest, TheRatingSamplesTakeNoValueFromAssistiveTechnology) {
    // Repeated items hang in the item tree only: the third of the samples' row.
    QQuickItem* sample = item("rating_samples_card")->childItems().value(0)->childItems().value(2);
    ASSERT_NE(sample, nullptr);
    // The sample is found by position, so its name is checked before anything is concluded from
    // it.
    ASSERT_EQ(sample->objectName(), QStringLiteral("rating_sample"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(sample);
    ASSERT_NE(iface, nullptr);
    QAccessibleBridgeUtils::performEffectiveAction(iface, QAccessibleActionInterface::increaseAction());
    // The second way to change a value, tried only where the item offers a value interface. The
    // sample must still hold 2, neither a stepped value nor the 5 set here.
    if (QAccessibleValueInterface* value = iface->valueInterface()) value->setCurrentValue(5);
    EXPECT_EQ(sample->property("value").toInt(), 2);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Rating"));
}

}  // namespace
}  // namespace reelwarden::ui
