#include "ui/transfer/transfer_rows.h"

namespace reelwarden::ui {

DestinationCardRow card_row(const transfer::DestinationCard& card) {
    return {QString::fromStdString(card.name),    QString::fromStdString(card.detail),
            QString::fromStdString(card.role),    QString::fromStdString(card.status),
            QString::fromStdString(card.summary), static_cast<double>(card.progress),
            static_cast<int>(card.state)};
}

DestinationStatus status_row(const transfer::FileCell& cell) {
    return {QString::fromStdString(cell.text), static_cast<double>(cell.fraction), static_cast<int>(cell.state)};
}

transfer::FileCell file_cell(const DestinationStatus& status) {
    return {status.text.toStdString(), static_cast<float>(status.progress),
            static_cast<transfer::CellState>(status.state)};
}

LogRowData log_row(const transfer::LogLine& line) {
    return {QString::fromStdString(line.file),     QString::fromStdString(line.message),
            QString::fromStdString(line.where),    static_cast<int>(line.state),
            QString::fromStdString(line.severity), QString::fromStdString(line.time)};
}

}  // namespace reelwarden::ui
