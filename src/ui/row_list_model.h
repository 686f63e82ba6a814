#pragma once
// A list model of typed rows for QML. Each row type is a Q_GADGET whose properties are the roles
// (role names = property names) and which has operator==. Refreshes update rows in place: a
// delegate keeps its own state (hover, timers, an open menu) while its row stays.
#include <QAbstractListModel>
#include <QMetaProperty>
#include <QQmlEngine>

#include <algorithm>
#include <utility>
#include <vector>

namespace reelwarden::ui {

// The non-template part, so that QML sees one model type with a row count.
class RowListModelBase : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY count_changed)
public:
    using QAbstractListModel::QAbstractListModel;
    int count() const { return rowCount(); }
    // The whole row `index` as one value (QML reads its members); nothing out of range.
    Q_INVOKABLE virtual QVariant get(int index) const = 0;

Q_SIGNALS:
    void count_changed();
};

// Rows with a `key` member are matched by key: a row whose key stays keeps its delegate also when
// the refresh moves it. Other rows are matched by position.
template <typename Row>
concept KeyedRow = requires(const Row& row) {
    row.key == row.key;
};

template <typename Row>
class RowListModel : public RowListModelBase {
public:
    explicit RowListModel(QObject* parent = nullptr) : RowListModelBase(parent) {
        connect(this, &QAbstractItemModel::rowsInserted, this, &RowListModelBase::count_changed);
        connect(this, &QAbstractItemModel::rowsRemoved, this, &RowListModelBase::count_changed);
    }

    const std::vector<Row>& rows() const { return rows_; }

    // Takes the new list: only rows that differ report a change; never a reset.
    void set_rows(std::vector<Row> rows) {
        if constexpr (KeyedRow<Row>)
            match_keys(rows);
        else
            match_positions(rows);
        for (std::size_t i = 0; i < rows.size(); ++i) set_row(static_cast<int>(i), std::move(rows[i]));
    }

    // Changes row `i` in place; an equal row changes nothing. Out of range: nothing happens.
    void set_row(int i, Row row) {
        if (i < 0 || i >= static_cast<int>(rows_.size()) || rows_[i] == row) return;
        rows_[i] = std::move(row);
        const QModelIndex at = index(i);
        Q_EMIT dataChanged(at, at);
    }

    // Adds one row at the end; the rows before it report nothing.
    void append(Row row) {
        const int at = static_cast<int>(rows_.size());
        beginInsertRows({}, at, at);
        rows_.push_back(std::move(row));
        endInsertRows();
    }

    QVariant get(int index) const override {
        if (index < 0 || index >= static_cast<int>(rows_.size())) return {};
        return QVariant::fromValue(rows_[index]);
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }

    QVariant data(const QModelIndex& at, int role) const override {
        const int field = role - Qt::UserRole;
        if (!checkIndex(at, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
        if (field < 0 || field >= Row::staticMetaObject.propertyCount()) return {};
        return Row::staticMetaObject.property(field).readOnGadget(&rows_[at.row()]);
    }

    QHash<int, QByteArray> roleNames() const override {
        QHash<int, QByteArray> names;
        for (int field = 0; field < Row::staticMetaObject.propertyCount(); ++field)
            names.insert(Qt::UserRole + field, Row::staticMetaObject.property(field).name());
        return names;
    }

private:
    // Rows past the new length go; new rows come at the end.
    void match_positions(const std::vector<Row>& rows) {
        const int old_count = static_cast<int>(rows_.size());
        const int new_count = static_cast<int>(rows.size());
        if (new_count < old_count) {
            beginRemoveRows({}, new_count, old_count - 1);
            rows_.resize(rows.size());
            endRemoveRows();
        } else if (new_count > old_count) {
            beginInsertRows({}, old_count, new_count - 1);
            rows_.insert(rows_.end(), rows.begin() + old_count, rows.end());
            endInsertRows();
        }
    }

    // Rows whose key is gone go, kept rows move to their new place, new keys are inserted there.
    void match_keys(const std::vector<Row>& rows) {
        for (int i = static_cast<int>(rows_.size()) - 1; i >= 0; --i) {
            const bool kept = std::ranges::any_of(rows, [&](const Row& row) { return row.key == rows_[i].key; });
            if (kept) continue;
            beginRemoveRows({}, i, i);
            rows_.erase(rows_.begin() + i);
            endRemoveRows();
        }
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            if (i < static_cast<int>(rows_.size()) && rows_[i].key == rows[i].key) continue;
            const auto found = std::find_if(rows_.begin() + std::min<std::size_t>(i, rows_.size()), rows_.end(),
                                            [&](const Row& row) { return row.key == rows[i].key; });
            if (found == rows_.end()) {
                beginInsertRows({}, i, i);
                rows_.insert(rows_.begin() + i, rows[i]);
                endInsertRows();
                continue;
            }
            const int from = static_cast<int>(found - rows_.begin());
            beginMoveRows({}, from, from, {}, i);
            std::rotate(rows_.begin() + i, found, found + 1);
            endMoveRows();
        }
        match_positions(rows);  // a key listed fewer times than before leaves rows at the end
    }

    std::vector<Row> rows_;
};

}  // namespace reelwarden::ui
