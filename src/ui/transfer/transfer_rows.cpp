#include "ui/transfer/transfer_rows.h"

#include "desktop/qt_text.h"

namespace reelwarden::ui::transfer {

DestinationCardRow card_row(const transfer_window::DestinationCard& card) {
    return {desktop::qt_text(card.name),
            desktop::qt_text(card.detail),
            desktop::qt_text(card.role),
            desktop::qt_text(card.status),
            desktop::qt_text(card.summary),
            static_cast<double>(card.progress),
            transfer_window::status_kind_indices.index_of(card.state)};
}

DestinationStatus status_row(const transfer_window::FileCell& cell) {
    return {desktop::qt_text(cell.text), static_cast<double>(cell.fraction),
            transfer_window::cell_state_indices.index_of(cell.state)};
}

transfer_window::FileCell file_cell(const DestinationStatus& status) {
    return {desktop::utf8_text(status.text), static_cast<float>(status.progress),
            transfer_window::cell_state_indices.at(status.state).value_or(transfer_window::CellState::waiting)};
}

LogRowData log_row(const transfer_window::LogLine& line) {
    return {desktop::qt_text(line.file),     desktop::qt_text(line.message),
            desktop::qt_text(line.where),    transfer_window::status_kind_indices.index_of(line.state),
            desktop::qt_text(line.severity), desktop::qt_text(line.time)};
}

}  // namespace reelwarden::ui::transfer
