/*
 * Wraps plain cell records into the one-field slots that the list model stores and unwraps them
 * again, with the constructor filling the model through the same path as later updates.
 */
#include "ui/browser/cell_row_model.h"

namespace reelwarden::ui::browser {

CellRowModel::CellRowModel(const QList<CellData>& cells, QObject* parent) : RowListModel(parent) { set_cells(cells); }

QList<CellData> CellRowModel::cells() const {
    QList<CellData> list;
    for (const CellSlot& slot : rows()) list.append(slot.item);
    return list;
}

void CellRowModel::set_cells(const QList<CellData>& cells) {
    std::vector<CellSlot> entries;
    for (const CellData& cell : cells) entries.push_back({cell});
    set_rows(std::move(entries));
}

}  // namespace reelwarden::ui::browser
