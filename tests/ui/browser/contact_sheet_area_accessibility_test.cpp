// What assistive technology is told of the main window's contact-sheet area: the toolbar's roles,
// labels and states, the size slider's range and value writes, and the grid list, asked the way the
// desktop bridge asks, in the real main window with one folder open.
#include <QAccessible>
#include <QQuickItem>
#include <QTest>
#include <QtGui/private/qaccessiblebridgeutils_p.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/accessible_application.h"
#include "ui/browser/browser_state.h"
#include "ui/browser/browser_window_state.h"
#include "ui/window_host.h"

namespace reelwarden::ui::browser {
namespace {

// Registered before the tests start, so the environment's setup is done by the time the first
// fixture builds its WindowHost.
const auto* const gui_environment = ::testing::AddGlobalTestEnvironment(new testing::AccessibleApplication);

// The result is null for an item that has no accessible interface. collect tests for that; the
// tests use the result directly because their items have already passed through collect.
QAccessibleInterface* accessible(QQuickItem* item) { return QAccessible::queryAccessibleInterface(item); }

// Walks the visual tree depth first, a parent before its children, and adds to found without
// clearing it. It goes down through items of another role or with no interface, so a control
// nested in plain layout items is still reached. The root itself is not examined.
void collect(QQuickItem* root, QAccessible::Role role, std::vector<QQuickItem*>& found) {
    for (QQuickItem* child : root->childItems()) {
        if (QAccessibleInterface* iface = accessible(child); iface && iface->role() == role) found.push_back(child);
        collect(child, role, found);
    }
}

class ContactSheetAreaAccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = std::make_unique<WindowHost>(QUrl(QStringLiteral("qrc:/Reelwarden/ui/browser/BrowserWindow.qml")));
        // The callback carries no value, so the size is read back from the state. This works only
        // because the state already holds the new size when the callback runs.
        browser().on_thumbnail_size = [this] { sizes.push_back(browser().thumbnail_size()); };
        browser().on_delete_selected = [this] { deletes++; };
        browser().set_sort_options({QStringLiteral("Name"), QStringLiteral("Date")});
        // The tab row has to be there before it is made active, since the active tab is given by
        // its position, 0.
        host_->global<ui::browser::BrowserWindowState>().tabs().set_rows({{"/srv/a", "a", 1, 0}});
        host_->global<ui::browser::BrowserWindowState>().set_active_tab(0);
        auto window = host_->window();
        ASSERT_TRUE(window) << window.error();
        window_ = *window;
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    }
    browser::BrowserState& browser() { return host_->global<ui::browser::BrowserState>(); }

    // Searches start at this item rather than at the window, so controls elsewhere in the main
    // window cannot add to the counts or match a name.
    QQuickItem* area() const { return window_->findChild<QQuickItem*>(QStringLiteral("contact_sheet_area")); }
    // Collects afresh on each call, so items made or relabelled since the last look are seen.
    std::vector<QQuickItem*> all(QAccessible::Role role) const {
        std::vector<QQuickItem*> found;
        collect(area(), role, found);
        return found;
    }
    // Gives the first item whose role and name both match exactly, or null when there is none.
    // Duplicates go unnoticed here; where the number matters, the tests count the result of all
    // instead.
    QQuickItem* named(QAccessible::Role role, const QString& name) const {
        for (QQuickItem* item : all(role))
            if (accessible(item)->text(QAccessible::Name) == name) return item;
        return nullptr;
    }

    std::unique_ptr<WindowHost> host_;
    QQuickWindow* window_ = nullptr;
    std::vector<double> sizes;
    int deletes = 0;
};

TEST_F(ContactSheetAreaAccessibilityTest, ToolbarTellsRolesLabelsAndStates) {
    struct Case {
        QAccessible::Role role;
        QString name;
        bool disabled;
    };
    // Delete is the one control expected to be disabled, because nothing is selected yet. The name
    // is put in the trace so that a failure tells which control it was.
    for (const Case& c : {Case{QAccessible::CheckBox, QStringLiteral("Reverse"), false},
                          Case{QAccessible::Grouping, QStringLiteral("Filter by media type"), false},
                          Case{QAccessible::Button, QStringLiteral("Loupe"), false},
                          Case{QAccessible::Button, QStringLiteral("Delete…"), true},
                          Case{QAccessible::ComboBox, QStringLiteral("Sort by"), false},
                          Case{QAccessible::ComboBox, QStringLiteral("Filter by rating"), false},
                          Case{QAccessible::ComboBox, QStringLiteral("Filter by label"), false}}) {
        SCOPED_TRACE(c.name.toStdString());
        QQuickItem* item = named(c.role, c.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(accessible(item)->state().disabled, c.disabled);
    }
    // The drop-downs are named by what they choose; what they show is their value.
    for (const auto& [name, value] : {std::pair{"Filter by rating", "Rating"}, std::pair{"Filter by label", "Label"}})
        EXPECT_EQ(accessible(named(QAccessible::ComboBox, QString::fromUtf8(name)))->text(QAccessible::Value),
                  QString::fromUtf8(value));
    // The same item is asked before and after the state changes, which shows that its interface
    // reports live values and not a copy taken at lookup.
    QQuickItem* reverse = named(QAccessible::CheckBox, QStringLiteral("Reverse"));
    EXPECT_TRUE(accessible(reverse)->state().checkable) << "a switch";
    EXPECT_TRUE(
        accessible(reverse)->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    EXPECT_FALSE(accessible(reverse)->state().checked);
    // The change is made from the host's side and checked with no event loop in between, so the
    // toggle has to follow it at once.
    browser().set_sort_reverse(true);
    EXPECT_TRUE(accessible(reverse)->state().checked) << "the toggle follows the browser's state";
    // The button is looked up again by the new text: its accessible name comes from the state's
    // label, so the old name no longer finds it. The count of 1 is what enables it.
    browser().set_delete_label(QStringLiteral("Move to Trash"));
    browser().set_selected_count(1);
    QQuickItem* remove = named(QAccessible::Button, QStringLiteral("Move to Trash"));
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(accessible(remove)->state().disabled);
    // The action goes through the bridge's own helper rather than a mouse click, so it takes the
    // route a screen reader's request would take.
    QAccessibleBridgeUtils::performEffectiveAction(accessible(remove), QAccessibleActionInterface::pressAction());
    EXPECT_EQ(deletes, 1);

    const std::vector<QQuickItem*> grids = all(QAccessible::Table);
    ASSERT_EQ(grids.size(), 1u) << "one grid";
}

TEST_F(ContactSheetAreaAccessibilityTest, SizeSliderOffersItsRangeAndAsksTheHost) {
    // Cells expose their stars as sliders too, but no cell rows are set in this fixture, so the
    // size slider is the only one in the area.
    const std::vector<QQuickItem*> sliders = all(QAccessible::Slider);
    ASSERT_EQ(sliders.size(), 1u);
    QAccessibleValueInterface* value = accessible(sliders.front())->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->minimumValue().toDouble(), 96);
    EXPECT_EQ(value->maximumValue().toDouble(), 256);
    // The starting size lies strictly inside the range, so the two writes below are both real
    // changes.
    EXPECT_EQ(value->currentValue().toDouble(), 160);
    EXPECT_EQ(accessible(sliders.front())->text(QAccessible::Description), QStringLiteral("160 px")) << "with its unit";
    // The first write is in range and arrives as it is; the second, 999, is cut to the maximum of
    // 256 before the host hears of it. Each write makes one callback, hence exactly two entries in
    // sizes.
    value->setCurrentValue(200);
    value->setCurrentValue(999);
    EXPECT_EQ(sizes, (std::vector<double>{200, 256})) << "writes reach the host, kept inside the range";
    // Reading back gives the size that was kept, not the 999 that was asked for.
    EXPECT_EQ(value->currentValue().toDouble(), 256);
}

}  // namespace
}  // namespace reelwarden::ui::browser
