#include "ui/browser/grid_rows_model.h"

#include <QJSEngine>

namespace reelwarden::ui::browser {

CellRowModel* GridRowsModel::row(int position) const {
    return position >= 0 && position < static_cast<int>(rows().size()) ? rows()[position].cells : nullptr;
}

void GridRowsModel::set_rows(const QList<CellRowModel*>& rows) {
    const std::vector<GridRow> old = this->rows();
    std::vector<GridRow> next;
    for (CellRowModel* row : rows) {
        row->setParent(this);
        // QML reads the rows but never owns them.
        QJSEngine::setObjectOwnership(row, QJSEngine::CppOwnership);
        next.push_back({row});
    }
    RowListModel::set_rows(next);
    // Delegates may still hold a dropped row until they are released, so it goes later.
    for (const GridRow& dropped : old)
        if (!rows.contains(dropped.cells)) dropped.cells->deleteLater();
}

}  // namespace reelwarden::ui::browser
