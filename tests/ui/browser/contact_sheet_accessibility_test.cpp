// What assistive technology is told of the contact sheet: its toolbar's actions, the cells' stars
// and labels, and the round buttons over the pictures, asked the way the desktop bridge asks.
#include <QAccessible>
#include <QQuickItem>
#include <QTest>
#include <QtGui/private/qaccessiblebridgeutils_p.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/accessible_application.h"
#include "support/test_support.h"
#include "ui/browser/browser_state.h"
#include "ui/browser/cell_row_model.h"
#include "ui/window_host.h"

namespace reelwarden::ui::browser {
namespace {

// The variable is there only so that the call runs during static initialization, before the tests
// are run. GoogleTest takes ownership of the environment and sets it up once, ahead of the first
// fixture.
const auto* const gui_environment = ::testing::AddGlobalTestEnvironment(new testing::AccessibleApplication);

// Both round buttons carry the label "Info", so a search by accessible name could not tell them
// apart; their object names do. They add to one counter on the window, which the last test reads
// back as a property, and they sit at y 620, below the 600 pixel sheet.
const std::string scene = R"(
import QtQuick
import QtQuick.Window
import Reelwarden
Window {
    id: host
    width: 1300
    height: 700
    property int presses: 0
    ContactSheetView { width: 1300; height: 600 }
    MediaActionButton { objectName: "info"; y: 620; icon: "info"; label: "Info"; onClicked: host.presses++ }
    MediaActionButton { objectName: "off info"; x: 40; y: 620; icon: "info"; label: "Info"; enabled: false
                        onClicked: host.presses++ }
}
)";

using testing::accessible;
using testing::press;

// Each host callback writes a line of text into calls, so one comparison checks which requests
// came, with what arguments, and in what order.
class ContactSheetAccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = testing::scene_host(dir, scene);
        BrowserState& browser = host_->global<ui::browser::BrowserState>();
        browser.on_delete_selected = [this] { calls.push_back("delete"); };
        browser.on_open_loupe = [this](int index) { calls.push_back("loupe " + std::to_string(index)); };
        browser.on_rate_item = [this](int index, int stars) {
            calls.push_back("rate " + std::to_string(index) + " " + std::to_string(stars));
        };
        browser.on_cycle_color_label = [this](int index) { calls.push_back("label " + std::to_string(index)); };
        // The only cell sits at row 0, column 0 but carries index 4. A request that named the
        // cell's place instead of its own index would therefore show up as 0 in calls.
        CellData cell;
        cell.index = 4;
        cell.rating = 3;
        cell.color_label = 2;
        browser.rows()->set_rows({new browser::CellRowModel({cell})});
        auto window = host_->window();
        // A fatal failure here leaves SetUp at once, and GoogleTest then skips the test body, so
        // the tests can use window_ without checking it.
        ASSERT_TRUE(window) << window.error();
        window_ = *window;
        // The list makes its rows when the window is first laid out.
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
        // The wait polls with named_all because an empty result is normal until the cell is made;
        // named would record a test failure on every early look. Label 2 of the cell above is the
        // one announced as Yellow.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !named_all(QStringLiteral("Color label Yellow")).empty(); }));
    }

    std::vector<QQuickItem*> named_all(const QString& name, QAccessible::Role role = QAccessible::Button) const {
        return testing::accessible_named(window_->contentItem(), name, role);
    }

    // A GoogleTest ASSERT can't be used in a function that returns a value, so a wrong count is
    // only recorded and the search goes on. With no match the result is null, which callers must
    // check before use; with several it is the first.
    QQuickItem* named(const QString& name, QAccessible::Role role = QAccessible::Button) const {
        const std::vector<QQuickItem*> found = named_all(name, role);
        EXPECT_EQ(found.size(), 1u) << name.toStdString();
        return found.empty() ? nullptr : found.front();
    }

    // Members are destroyed in reverse order, so the directory given to scene_host outlives the
    // host built from it.
    testing::TempDir dir;
    std::unique_ptr<WindowHost> host_;
    QQuickWindow* window_ = nullptr;
    std::vector<std::string> calls;
};

TEST_F(ContactSheetAccessibilityTest, DeleteIsDisabledWithoutASelection) {
    // The ellipsis is a single character and part of the accessible name; three full stops would
    // not match.
    QQuickItem* remove = named(QStringLiteral("Delete…"));
    ASSERT_NE(remove, nullptr);
    EXPECT_TRUE(accessible(remove)->state().disabled);
    press(remove);
    EXPECT_TRUE(calls.empty()) << "a disabled Delete deletes nothing";

    // Only the count is changed here; no cell is marked as selected. The button's enabled state
    // thus follows the count alone, and the item found earlier is asked again rather than looked
    // up anew.
    host_->global<ui::browser::BrowserState>().set_selected_count(2);
    EXPECT_FALSE(accessible(remove)->state().disabled);
    press(remove);
    press(named(QStringLiteral("Loupe")));
    // The toolbar's Loupe button belongs to no cell and passes -1 as the index. The list also
    // shows that the press made while Delete was disabled left nothing behind.
    EXPECT_EQ(calls, (std::vector<std::string>{"delete", "loupe -1"}));
}

TEST_F(ContactSheetAccessibilityTest, CellsTellTheirStarsAndLabel) {
    // The stars are exposed as one slider rather than as separate buttons, so the rating is read
    // and stepped through the value interface.
    QQuickItem* rating = named(QStringLiteral("Rating"), QAccessible::Slider);
    ASSERT_NE(rating, nullptr);
    QAccessibleInterface* stars = accessible(rating);
    ASSERT_NE(stars->valueInterface(), nullptr);
    EXPECT_EQ(stars->valueInterface()->currentValue().toInt(), 3);
    QQuickItem* label = named(QStringLiteral("Color label Yellow"));
    ASSERT_NE(label, nullptr);
    press(label);
    // One step up from the cell's 3 stars asks for 4, giving "rate 4 4": the cell's index first,
    // then the new rating. The label press before it reports only the index and leaves the choice
    // of the next label to the host.
    QAccessibleBridgeUtils::performEffectiveAction(stars, QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(calls, (std::vector<std::string>{"label 4", "rate 4 4"}));
}

TEST_F(ContactSheetAccessibilityTest, ALargeSheetIsATableOfTheCellsMade) {
    // 5,000 rows of four cells: the bus gets the cells in view and the table's size, not 20,000 items.
    constexpr int rows = 5000, columns = 4;
    QList<browser::CellRowModel*> made;
    for (int row = 0; row < rows; ++row) {
        QList<CellData> cells(columns);
        for (int column = 0; column < columns; ++column) {
            // Indexes run on from row to row: row 1 starts at 4, and the last cell, row 4999
            // column 3, gets 19999. The file name carries the same number, so a name tells which
            // cell was returned.
            cells[column].index = row * columns + column;
            cells[column].name = QStringLiteral("IMG_%1.JPG").arg(row * columns + column);
        }
        made.append(new browser::CellRowModel(cells));
    }
    host_->global<ui::browser::BrowserState>().rows()->set_rows(made);
    // Replacing the rows does not make their items at once, so the first cell's name is awaited
    // before the table is asked for anything.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !named_all(QStringLiteral("IMG_0.JPG"), QAccessible::ListItem).empty(); }));
    const std::vector<QQuickItem*> grids = testing::accessible_named(window_->contentItem(), QStringLiteral("Contact sheet"),
                                                                     QAccessible::Table);
    ASSERT_EQ(grids.size(), 1u);
    QAccessibleInterface* grid = accessible(grids.front());
    QAccessibleTableInterface* table = grid->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), rows);
    EXPECT_EQ(table->columnCount(), columns);
    // The exact number of children depends on how many rows fit and how many the view keeps ready,
    // so the bound is loose: under 160 children, against 20,000 cells.
    EXPECT_LT(grid->childCount(), 40 * columns) << "only the cells in view are children";
    // Row 0, column 1 is index 0 * 4 + 1, hence the name IMG_1.JPG. Asking for column 1 rather
    // than 0 also shows that the column is taken into account.
    QAccessibleInterface* first = table->cellAt(0, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("IMG_1.JPG"));
    EXPECT_GE(grid->indexOfChild(first), 0) << "a cell given by its place is a child of the grid";
    // The row counts in rowCount, yet its cell is null, so a caller of cellAt must expect null
    // even inside the table's bounds.
    EXPECT_EQ(table->cellAt(rows - 1, 0), nullptr) << "a row out of view has no cells made";
    // Columns run from 0 to 3, so 4 is the first one outside the table.
    EXPECT_EQ(table->cellAt(0, columns), nullptr);
}

TEST_F(ContactSheetAccessibilityTest, ActionButtonsActOnlyWhileEnabled) {
    auto* info = window_->findChild<QQuickItem*>(QStringLiteral("info"));
    auto* off = window_->findChild<QQuickItem*>(QStringLiteral("off info"));
    ASSERT_TRUE(info && off);
    EXPECT_EQ(accessible(info)->role(), QAccessible::Button);
    EXPECT_EQ(accessible(info)->text(QAccessible::Name), QStringLiteral("Info"));
    EXPECT_FALSE(accessible(info)->state().disabled);
    EXPECT_TRUE(accessible(off)->state().disabled);
    press(info);
    press(off);
    // Both buttons were pressed and share the counter, so a disabled button that still acted would
    // bring it to 2.
    EXPECT_EQ(window_->property("presses").toInt(), 1);
}

}  // namespace
}  // namespace reelwarden::ui::browser
