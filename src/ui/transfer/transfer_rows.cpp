#include "ui/transfer/transfer_rows.h"

#include "desktop/qt_text.h"

namespace reelwarden::ui {

DestinationCardRow card_row(const transfer::DestinationCard& card) {
    return {desktop::qt_text(card.name),
            desktop::qt_text(card.detail),
            desktop::qt_text(card.role),
            desktop::qt_text(card.status),
            desktop::qt_text(card.summary),
            static_cast<double>(card.progress),
            transfer::status_kind_indices.index_of(card.state)};
}

DestinationStatus status_row(const transfer::FileCell& cell) {
    return {desktop::qt_text(cell.text), static_cast<double>(cell.fraction),
            transfer::cell_state_indices.index_of(cell.state)};
}

transfer::FileCell file_cell(const DestinationStatus& status) {
    return {desktop::utf8_text(status.text), static_cast<float>(status.progress),
            transfer::cell_state_indices.at(status.state).value_or(transfer::CellState::waiting)};
}

LogRowData log_row(const transfer::LogLine& line) {
    return {desktop::qt_text(line.file),     desktop::qt_text(line.message),
            desktop::qt_text(line.where),    transfer::status_kind_indices.index_of(line.state),
            desktop::qt_text(line.severity), desktop::qt_text(line.time)};
}

}  // namespace reelwarden::ui
