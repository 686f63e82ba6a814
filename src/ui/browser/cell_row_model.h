#pragma once
// The cells of one contact-sheet row. Each cell's whole record is one role, "item", which the cell
// reads as its `item`.
#include <QList>
#include <QQmlEngine>

#include "ui/cell_data.h"
#include "ui/row_list_model.h"

namespace reelwarden::ui::browser {

struct CellSlot {
    Q_GADGET
    Q_PROPERTY(reelwarden::ui::CellData item MEMBER item)
public:
    CellData item;
    bool operator==(const CellSlot&) const = default;
};

class CellRowModel : public RowListModel<CellSlot> {
    Q_OBJECT
    QML_ANONYMOUS
public:
    static constexpr int item_role = Qt::UserRole;

    explicit CellRowModel(const QList<CellData>& cells = {}, QObject* parent = nullptr);

    QList<CellData> cells() const;
    // Replaces one cell: dataChanged for that cell alone, nothing when the record is the same.
    void set_cell(int position, const CellData& cell) { set_row(position, {cell}); }
    // Updates the row in place: changed cells, then cells added or removed at the end.
    void set_cells(const QList<CellData>& cells);
};

}  // namespace reelwarden::ui::browser
