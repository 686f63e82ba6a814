/*
 * Checks which change signals GridRowsModel and the CellRowModel rows inside it announce, and that
 * they announce no more than needed. There are two levels: the grid reports rows coming, going or
 * being replaced, while each row reports changes to its own cells. The tests fill a model with
 * numbered cells, attach ModelSpies, change the model and compare the signals' counts and
 * positions. Rows dropped from the grid are deleted later through the event queue, so the tests
 * deliver those deletions by hand.
 */
#include "ui/browser/grid_rows_model.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "support/gui_application.h"

namespace reelwarden::ui::browser {
namespace {

// Two calls with the same index give equal records, and different indexes give different ones. The
// tests lean on this: a rebuilt cell counts as unchanged until one of its fields is altered.
CellData cell(int index) {
    CellData data;
    data.index = index;
    data.line1 = QStringLiteral("A%1.MOV").arg(index);
    data.kind = 1;
    return data;
}

QList<CellData> cells(int first, int count) {
    QList<CellData> list;
    for (int i = 0; i < count; ++i) list.append(cell(first + i));
    return list;
}

// Numbers run on across rows: with 4 columns, row 1 holds cells 4 to 7. The rows are created
// without a parent, so they belong to nobody until a grid takes them in set_rows.
QList<CellRowModel*> new_rows(int count, int columns) {
    QList<CellRowModel*> rows;
    for (int r = 0; r < count; ++r) rows.append(new CellRowModel(cells(r * columns, columns)));
    return rows;
}

// Every kind of change a list model can announce.
struct ModelSpies {
    // Attach the spies after the first fill, or that fill's insertions are counted too. The tester
    // checks the model's consistency at every change and, in Fatal mode, ends the program at the
    // first violation.
    explicit ModelSpies(QAbstractItemModel* model)
        : changed(model, &QAbstractItemModel::dataChanged),
          inserted(model, &QAbstractItemModel::rowsInserted),
          removed(model, &QAbstractItemModel::rowsRemoved),
          reset(model, &QAbstractItemModel::modelReset),
          tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal) {}
    // Adds up the four kinds of signal, so a total of 0 means silence and a total equal to one
    // spy's count means that nothing else was announced.
    int total() const { return changed.count() + inserted.count() + removed.count() + reset.count(); }
    QSignalSpy changed;
    QSignalSpy inserted;
    QSignalSpy removed;
    QSignalSpy reset;
    QAbstractItemModelTester tester;
};

class GridRowsModelTest : public ::testing::Test {
protected:
    // Delivering posted events needs an application object, so one is ensured before each test.
    void SetUp() override { testing::gui_application(); }
};

TEST_F(GridRowsModelTest, ReplacingOneCellChangesThatCellAlone) {
    GridRowsModel grid;
    grid.set_rows(new_rows(3, 4));
    ModelSpies grid_spies(&grid);
    ModelSpies first(grid.row(0));
    ModelSpies middle(grid.row(1));
    ModelSpies last(grid.row(2));

    // Cell 6 already stands at place 2 of row 1 (1 * 4 + 2), so the rating is the only difference.
    CellData rated = cell(6);
    rated.rating = 4;
    grid.row(1)->set_cell(2, rated);
    ASSERT_EQ(middle.changed.count(), 1);
    // The first two arguments of dataChanged are the first and last index of the changed range;
    // both being 2 means that a single cell was announced.
    EXPECT_EQ(middle.changed[0][0].toModelIndex().row(), 2);
    EXPECT_EQ(middle.changed[0][1].toModelIndex().row(), 2);
    EXPECT_EQ(middle.total(), 1);
    // The grid stays silent as well: its row object is still the same one, and a change inside a
    // row is that row's to announce.
    EXPECT_EQ(grid_spies.total() + first.total() + last.total(), 0);
    EXPECT_EQ(grid.row(1)->data(grid.row(1)->index(2), CellRowModel::item_role).value<CellData>(), rated);

    // Neither call may add a signal: setting an equal record changes nothing, and place 9 lies
    // outside a row of four and is ignored.
    grid.row(1)->set_cell(2, rated);  // the same record again
    grid.row(1)->set_cell(9, rated);  // no such cell
    EXPECT_EQ(middle.total(), 1);
}

TEST_F(GridRowsModelTest, SameRowObjectsSetAgainChangeNothing) {
    GridRowsModel grid;
    const QList<CellRowModel*> rows = new_rows(3, 2);
    grid.set_rows(rows);
    ModelSpies spies(&grid);
    grid.set_rows(rows);
    EXPECT_EQ(spies.total(), 0);

    // A QPointer becomes null when its object is destroyed, which lets the test see the moment of
    // deletion.
    QPointer<CellRowModel> dropped = rows[1];
    QList<CellRowModel*> next = rows;
    // The new row has the same content as the one it replaces, cells 2 and 3, and yet a change is
    // expected. The grid compares rows by object, not by what they hold.
    next[1] = new CellRowModel(cells(2, 2));
    grid.set_rows(next);
    ASSERT_EQ(spies.changed.count(), 1);
    EXPECT_EQ(spies.changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(spies.total(), 1);
    EXPECT_EQ(grid.data(grid.index(1), GridRowsModel::cells_role).value<QObject*>(), next[1]);
    // The grid becomes the parent of a row it is given, and so its owner.
    EXPECT_EQ(next[1]->parent(), &grid);
    ASSERT_FALSE(dropped.isNull()) << "a delegate may still read the dropped row until the event loop runs";
    // Deferred deletions have to be asked for by type, since without a running event loop they
    // would otherwise stay in the queue.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dropped.isNull());
    EXPECT_FALSE(QPointer<CellRowModel>(rows[0]).isNull());
}

TEST_F(GridRowsModelTest, RowsAddedOrRemovedAtTheEnd) {
    // A first position of -1 says that no signal of that kind is expected. The positions are
    // inclusive, as in Qt's own signals: going from 4 rows to 1 removes 1 to 3.
    struct Case {
        int before, after;
        int changed, inserted_first, inserted_last, removed_first, removed_last;
    };
    for (const Case& c : {Case{0, 3, 0, 0, 2, -1, -1}, Case{2, 5, 0, 2, 4, -1, -1}, Case{4, 1, 0, -1, -1, 1, 3},
                          Case{3, 0, 0, -1, -1, 0, 2}}) {
        SCOPED_TRACE(::testing::Message() << c.before << " -> " << c.after);
        GridRowsModel grid;
        // Enough rows are made for the larger of the two sizes, and both calls take theirs from
        // the front of the same list. The rows common to both are therefore the same objects,
        // which is why no change is expected for them.
        const QList<CellRowModel*> rows = new_rows(std::max(c.before, c.after), 3);
        grid.set_rows(rows.mid(0, c.before));
        ModelSpies spies(&grid);
        grid.set_rows(rows.mid(0, c.after));
        EXPECT_EQ(grid.rowCount(), c.after);
        EXPECT_EQ(spies.changed.count(), c.changed);
        // A reset would make a view throw away all its items, so growing and shrinking must be
        // told as insertions and removals.
        EXPECT_EQ(spies.reset.count(), 0);
        if (c.inserted_first >= 0) {
            ASSERT_EQ(spies.inserted.count(), 1);
            // Argument 0 of the signal is the parent index; the first and last row follow as
            // arguments 1 and 2.
            EXPECT_EQ(spies.inserted[0][1].toInt(), c.inserted_first);
            EXPECT_EQ(spies.inserted[0][2].toInt(), c.inserted_last);
        } else {
            EXPECT_EQ(spies.inserted.count(), 0);
        }
        if (c.removed_first >= 0) {
            ASSERT_EQ(spies.removed.count(), 1);
            EXPECT_EQ(spies.removed[0][1].toInt(), c.removed_first);
            EXPECT_EQ(spies.removed[0][2].toInt(), c.removed_last);
        } else {
            EXPECT_EQ(spies.removed.count(), 0);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the dropped rows go
    }
}

TEST_F(GridRowsModelTest, RowUpdatedInPlace) {
    CellRowModel row(cells(0, 4));
    ModelSpies spies(&row);
    QList<CellData> next = cells(0, 4);
    next[3].selected = true;
    next.removeLast();  // the row shrinks to three, and its last kept cell is unchanged
    row.set_cells(next);
    EXPECT_EQ(spies.changed.count(), 0);
    ASSERT_EQ(spies.removed.count(), 1);
    EXPECT_EQ(spies.removed[0][1].toInt(), 3);

    // The row now has three cells and gets five. Cell 1 differs by its circle and is announced as
    // changed, cells 0 and 2 are equal and stay silent, and places 3 and 4 are inserted.
    next = cells(0, 5);
    next[1].circled = true;
    row.set_cells(next);
    ASSERT_EQ(spies.changed.count(), 1);
    EXPECT_EQ(spies.changed[0][0].toModelIndex().row(), 1);
    ASSERT_EQ(spies.inserted.count(), 1);
    EXPECT_EQ(spies.inserted[0][1].toInt(), 3);
    EXPECT_EQ(spies.inserted[0][2].toInt(), 4);
    EXPECT_EQ(row.cells(), next);
}

TEST_F(GridRowsModelTest, CellsShareTheirThumbnailPixels) {
    CellData data = cell(0);
    data.thumbnail = QImage(64, 48, QImage::Format_RGB32);
    data.thumbnail.fill(Qt::red);
    data.has_thumbnail = true;
    CellRowModel row({data});
    const auto read = row.data(row.index(0), CellRowModel::item_role).value<CellData>();
    // Images that share pixels have the same cache key, while a deep copy gets a new one. Equal
    // keys show that neither the row nor the trip through QVariant copied the pixels.
    EXPECT_EQ(read.thumbnail.cacheKey(), data.thumbnail.cacheKey());
    EXPECT_EQ(read.thumbnail_natural_size(), QSizeF(64, 48));
    // QML delegates reach the data by these names, so renaming a role breaks them without a
    // compile error.
    EXPECT_EQ(row.roleNames().value(CellRowModel::item_role), "item");
    EXPECT_EQ(GridRowsModel().roleNames().value(GridRowsModel::cells_role), "cells");
    EXPECT_FALSE(row.data(row.index(0), Qt::DisplayRole).isValid());
}

}  // namespace
}  // namespace reelwarden::ui::browser
