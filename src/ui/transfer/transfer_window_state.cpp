/*
 * Builds the Files table with one status model per file, and swaps in fresh tables when a run
 * starts. A status change goes through FileRowsModel to the row's own model, so the table's rows
 * stay untouched. Qt parents own the models, and the raw pointers only refer to them.
 */
#include "ui/transfer/transfer_window_state.h"

#include "base/media_type.h"
#include "desktop/qt_text.h"
#include "ui/media_type_enum.h"

namespace reelwarden::ui::transfer {

FileRowsModel::FileRowsModel(const std::vector<transfer_window::FileRowText>& rows, QObject* parent)
    : RowListModel<FileRowData>(parent) {
    std::vector<FileRowData> data;
    for (const transfer_window::FileRowText& row : rows) {
        auto* statuses = new StatusListModel(this);
        std::vector<DestinationStatus> cells;
        for (const transfer_window::FileCell& cell : row.cells) cells.push_back(status_row(cell));
        statuses->set_rows(std::move(cells));
        // Pushed in step with data, so an index into statuses_ is also the table's row.
        statuses_.push_back(statuses);
        data.push_back(
            {desktop::qt_text(row.name), desktop::qt_text(row.size), statuses, media_type_enum::of(row.kind)});
    }
    set_rows(std::move(data));
}

StatusListModel* FileRowsModel::statuses(int row) const {
    // With three rows, 0 to 2 pass; -1 and 3 give null, which set_status skips.
    if (row < 0 || row >= static_cast<int>(statuses_.size())) return nullptr;
    return statuses_[row];
}

void FileRowsModel::set_status(int row, int index, const DestinationStatus& status) {
    if (StatusListModel* model = statuses(row)) model->set_row(index, status);
}

TransferWindowState::TransferWindowState(QObject* parent)
    : QObject(parent), file_rows_(new FileRowsModel({}, this)), log_rows_(new RowListModel<LogRowData>(this)) {}

TransferWindowState::~TransferWindowState() = default;

void TransferWindowState::replace_rows(const std::vector<transfer_window::FileRowText>& rows) {
    // Both pointers are replaced before either signal, because bindings read the getters again
    // when it fires and must find the new models.
    FileRowsModel* old_files = std::exchange(file_rows_, new FileRowsModel(rows, this));
    RowListModel<LogRowData>* old_log = std::exchange(log_rows_, new RowListModel<LogRowData>(this));
    Q_EMIT file_rows_changed();
    Q_EMIT log_rows_changed();
    // Delegates may still hold the old models until the bindings have moved on.
    old_files->deleteLater();
    old_log->deleteLater();
}

}  // namespace reelwarden::ui::transfer
