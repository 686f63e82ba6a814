#pragma once
// The rows of the contact sheet: one CellRowModel per row, under the role "cells".
#include <QList>
#include <QQmlEngine>

#include "ui/browser/cell_row_model.h"
#include "ui/row_list_model.h"

namespace reelwarden::ui::browser {

struct GridRow {
    Q_GADGET
    Q_PROPERTY(QObject* cells READ cells_object)
public:
    CellRowModel* cells = nullptr;
    QObject* cells_object() const { return cells; }
    bool operator==(const GridRow&) const = default;
};

class GridRowsModel : public RowListModel<GridRow> {
    Q_OBJECT
    QML_ANONYMOUS
public:
    static constexpr int cells_role = Qt::UserRole;

    using RowListModel::RowListModel;

    CellRowModel* row(int position) const;
    // Takes the rows over (they become children of the model). A row object that stays at its place
    // changes nothing; rows left out are deleted once the event loop is back.
    void set_rows(const QList<CellRowModel*>& rows);
};

}  // namespace reelwarden::ui::browser
