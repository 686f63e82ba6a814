/*
 * Exercises RowListModel with two row types and checks both the rows it ends up with and the
 * signals it sends on the way. The refresh tests fill the model, attach signal spies and then
 * refresh, so that only the refresh is counted, while QAbstractItemModelTester watches the same
 * model and aborts on an inconsistent signal sequence. Two tests go through a QML engine: one
 * follows a Repeater's delegates across refreshes, the other calls get() from bindings.
 */
#include "ui/row_list_model.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

#include "support/gui_application.h"

namespace reelwarden::ui {
namespace {

// A row matched by position, as the transfer preview and file tables use them.
struct Line {
    // The properties declared here are what the tests expect as roles, so a property's name is
    // also its role name. Q_GADGET needs moc to process this source, which is why its .moc file is
    // included at the end.
    Q_GADGET
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(int size MEMBER size)
public:
    QString text;
    int size = 0;
    bool operator==(const Line&) const = default;
};

// A row matched by key, as the volume tiles use them.
struct Tile {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString label MEMBER label)
public:
    QString key;
    QString label;
    bool operator==(const Tile&) const = default;
};

// Numbers the rows from 1 in size: lines({"a", "b"}) gives {"a", 1} and {"b", 2}. The same text at
// the same position therefore gives an equal row, and a text at another position a different one.
std::vector<Line> lines(std::initializer_list<const char*> texts) {
    std::vector<Line> out;
    int size = 0;
    for (const char* text : texts) out.push_back({QString::fromUtf8(text), ++size});
    return out;
}

// The label follows from the key alone, "a" giving "Disk a", so a tile that only moves equals its
// earlier self and a test has to relabel by hand.
std::vector<Tile> tiles(std::initializer_list<const char*> keys) {
    std::vector<Tile> out;
    for (const char* key : keys) out.push_back({QString::fromUtf8(key), QStringLiteral("Disk ") + key});
    return out;
}

// Every signal a view could react to, so a test sees exactly what a refresh told the views.
struct ModelSignals {
    // The spies count from construction on, so this is made after the starting rows are set and
    // before the refresh to be measured.
    explicit ModelSignals(QAbstractItemModel& model)
        : changed(&model, &QAbstractItemModel::dataChanged),
          inserted(&model, &QAbstractItemModel::rowsInserted),
          removed(&model, &QAbstractItemModel::rowsRemoved),
          moved(&model, &QAbstractItemModel::rowsMoved),
          reset(&model, &QAbstractItemModel::modelReset),
          layout(&model, &QAbstractItemModel::layoutChanged) {}
    // Sums every signal but dataChanged; zero means no view was told of rows coming, going or
    // changing places.
    int structural() const {
        return inserted.count() + removed.count() + moved.count() + reset.count() + layout.count();
    }
    QSignalSpy changed, inserted, removed, moved, reset, layout;
};

class RowListModelTest : public ::testing::Test {
protected:
    void SetUp() override { testing::gui_application(); }
};

TEST_F(RowListModelTest, RolesAreTheFieldsOfTheRow) {
    RowListModel<Line> model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.set_rows(lines({"a", "b"}));
    const auto names = model.roleNames();
    ASSERT_EQ(names.size(), 2);
    // Role numbers are looked up by name, so the test doesn't depend on which numbers the model
    // hands out.
    const int text_role = names.key("text");
    const int size_role = names.key("size");
    EXPECT_EQ(model.data(model.index(1), text_role).toString(), "b");
    EXPECT_EQ(model.data(model.index(1), size_role).toInt(), 2);
    // A role the model doesn't list must give an invalid value, not some field of the row.
    EXPECT_FALSE(model.data(model.index(1), Qt::UserRole + 7).isValid());
    EXPECT_EQ(model.count(), 2);
}

TEST_F(RowListModelTest, RefreshReportsOnlyWhatChanged) {
    struct Case {
        const char* name;
        std::vector<Line> before, after;
        int changed, inserted, removed;
    };
    // Only the text of the middle row differs, its size stays 2, so one dataChanged for row 1 is
    // due.
    std::vector<Line> one_changed = lines({"a", "b", "c"});
    one_changed[1].text = "B";
    const std::vector<Case> cases = {
        {"equal rows", lines({"a", "b", "c"}), lines({"a", "b", "c"}), 0, 0, 0},
        {"one changed row", lines({"a", "b", "c"}), one_changed, 1, 0, 0},
        {"growth", lines({"a"}), lines({"a", "b", "c"}), 0, 1, 0},
        {"shrink", lines({"a", "b", "c"}), lines({"a"}), 0, 0, 1},
        {"to empty", lines({"a", "b"}), {}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowListModel<Line> model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.set_rows(c.before);
        ModelSignals spy(model);
        QSignalSpy count(&model, &RowListModelBase::count_changed);
        model.set_rows(c.after);
        EXPECT_EQ(model.rows(), c.after);
        EXPECT_EQ(spy.changed.count(), c.changed);
        EXPECT_EQ(spy.inserted.count(), c.inserted);
        EXPECT_EQ(spy.removed.count(), c.removed);
        // A reset would also lead to the right rows, but views would then rebuild all their
        // delegates, so it is ruled out here.
        EXPECT_EQ(spy.reset.count() + spy.layout.count() + spy.moved.count(), 0);
        // Each case inserts or removes at most one range, so the sum is 1 where the row count
        // changes and 0 where it doesn't. Growth from one row to three emits count_changed once,
        // not twice.
        EXPECT_EQ(count.count(), c.inserted + c.removed);
        if (c.changed == 1) {
            // The first and last index of dataChanged are both row 1, so the range holds nothing
            // but the changed row.
            EXPECT_EQ(spy.changed.at(0).at(0).value<QModelIndex>().row(), 1);
            EXPECT_EQ(spy.changed.at(0).at(1).value<QModelIndex>().row(), 1);
        }
        if (c.inserted == 1) {  // growth comes at the end, in one range
            EXPECT_EQ(spy.inserted.at(0).at(1).toInt(), static_cast<int>(c.before.size()));
            EXPECT_EQ(spy.inserted.at(0).at(2).toInt(), static_cast<int>(c.after.size()) - 1);
        }
    }
}

TEST_F(RowListModelTest, SetRowChangesOneRowOnly) {
    RowListModel<Line> model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.set_rows(lines({"a", "b", "c"}));
    ModelSignals spy(model);
    model.set_row(2, {"z", 9});
    model.set_row(2, {"z", 9});    // equal: nothing
    model.set_row(3, {"out", 1});  // out of range: nothing
    model.set_row(-1, {"out", 1});
    // Of the four calls only the first may signal. ASSERT, because the next line reads the first
    // entry.
    ASSERT_EQ(spy.changed.count(), 1);
    EXPECT_EQ(spy.changed.at(0).at(0).value<QModelIndex>().row(), 2);
    EXPECT_EQ(spy.structural(), 0);
    EXPECT_EQ(model.rows()[2], (Line{"z", 9}));
}

TEST_F(RowListModelTest, AppendInsertsOneRowAtTheEnd) {
    RowListModel<Line> model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.set_rows(lines({"a", "b"}));
    ModelSignals spy(model);
    QSignalSpy count(&model, &RowListModelBase::count_changed);
    model.append({"c", 3});
    ASSERT_EQ(spy.inserted.count(), 1);
    // Arguments 1 and 2 are the first and last new row; behind two existing rows both are 2.
    EXPECT_EQ(spy.inserted.at(0).at(1).toInt(), 2);
    EXPECT_EQ(spy.inserted.at(0).at(2).toInt(), 2);
    EXPECT_EQ(spy.changed.count(), 0);
    EXPECT_EQ(count.count(), 1);
    EXPECT_EQ(model.rows().back(), (Line{"c", 3}));
}

// Checks the final rows and the absence of a reset. Which moves, insertions and removals lead
// there is left to the model, with the tester watching that they fit together.
TEST_F(RowListModelTest, KeyedRowsFollowTheirKeys) {
    struct Case {
        const char* name;
        std::vector<Tile> before, after;
    };
    // Against {"a", "b"} this is a swap with a new label on "b", so a move and a data change fall
    // on the same row.
    std::vector<Tile> relabelled = tiles({"b", "a"});
    relabelled[0].label = "Renamed";
    const std::vector<Case> cases = {
        {"swap", tiles({"a", "b", "c"}), tiles({"c", "a", "b"})},
        {"new key in front", tiles({"a", "b"}), tiles({"x", "a", "b"})},
        {"key gone in the middle", tiles({"a", "b", "c"}), tiles({"a", "c"})},
        {"moved and changed", tiles({"a", "b"}), relabelled},
        {"duplicate keys shrink", tiles({"a", "a", "b"}), tiles({"a", "b"})},
        {"all new", tiles({"a", "b"}), tiles({"c"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowListModel<Tile> model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.set_rows(c.before);
        ModelSignals spy(model);
        model.set_rows(c.after);
        EXPECT_EQ(model.rows(), c.after);
        EXPECT_EQ(spy.reset.count() + spy.layout.count(), 0);
    }
}

// What a Repeater does with the model: the delegates it keeps across refreshes.
class Delegates {
public:
    // The model goes in as an initial property, so the delegates exist when the constructor
    // returns. Their required properties are filled from the roles of the same names, and
    // objectName carries the key for item().
    explicit Delegates(QAbstractItemModel& model) {
        QQmlComponent component(&engine_);
        component.setData(
            "import QtQuick\n"
            "Item { property var rows\n"
            "  Repeater { model: rows; Item { required property string key; required property string label;"
            " objectName: key } } }",
            QUrl());
        // If creation fails, root_ stays null, a failure is recorded and items() gives an empty
        // list.
        root_.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("rows"), QVariant::fromValue(static_cast<QObject*>(&model))}})));
        if (!root_) ADD_FAILURE() << component.errorString().toStdString();
    }
    // The delegates in the Repeater's order, with the label each shows.
    std::vector<std::pair<QQuickItem*, QString>> items() const {
        std::vector<std::pair<QQuickItem*, QString>> out;
        if (!root_) return out;
        // The Repeater is itself a child item but has no object name, so the name test leaves it
        // out.
        for (QQuickItem* child : root_->childItems())
            if (!child->objectName().isEmpty()) out.emplace_back(child, child->property("label").toString());
        return out;
    }
    QQuickItem* item(const QString& key) const {
        for (const auto& [item, label] : items())
            if (item->objectName() == key) return item;
        return nullptr;
    }

private:
    // Declared before root_, so the items are destroyed before the engine that runs their
    // bindings.
    QQmlEngine engine_;
    std::unique_ptr<QQuickItem> root_;
};

TEST_F(RowListModelTest, DelegateSurvivesAnEqualRefresh) {
    RowListModel<Tile> model;
    model.set_rows(tiles({"a", "b"}));
    Delegates view(model);
    // These pointers are compared again after each refresh: the same address for a key means its
    // delegate was kept, not built anew.
    QQuickItem* const a = view.item("a");
    QQuickItem* const b = view.item("b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);

    model.set_rows(tiles({"a", "b"}));
    EXPECT_EQ(view.item("a"), a);
    EXPECT_EQ(view.item("b"), b);

    // A refresh that reorders and relabels keeps each key's delegate and shows the new label.
    std::vector<Tile> reordered = tiles({"x", "b", "a"});
    // Index 2 is "a", so a single refresh puts "x" in front, swaps "a" and "b" and renames "a".
    reordered[2].label = "Renamed";
    model.set_rows(reordered);
    EXPECT_EQ(view.item("a"), a);
    EXPECT_EQ(view.item("b"), b);
    EXPECT_EQ(a->property("label").toString(), "Renamed");
    ASSERT_EQ(view.items().size(), 3u);
}

TEST_F(RowListModelTest, QmlGetsAWholeRowByIndex) {
    RowListModel<Line> model;
    model.set_rows(lines({"a", "b"}));
    // Model, engine and component are declared before root and so outlive the bindings that read
    // them.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(
        "import QtQml\n"
        "QtObject { property var rows\n"
        "  readonly property string second: rows.get(1).text + rows.get(1).size\n"
        "  readonly property bool beyond: rows.get(2) === undefined && rows.get(-1) === undefined }",
        QUrl());
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{QStringLiteral("rows"), QVariant::fromValue(static_cast<QObject*>(&model))}}));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    EXPECT_EQ(root->property("second").toString(), "b2");
    // Index 2 is one past the end and -1 lies before the start; get() must give undefined for
    // both.
    EXPECT_TRUE(root->property("beyond").toBool());
}

}  // namespace
}  // namespace reelwarden::ui

#include "row_list_model_test.moc"
