/*
 * Converts the transfer window's plain values into the Qt rows its lists show, and turns tones and
 * file cells back into plain values. Cards and log lines get their state through tone_of, while a
 * file's cell goes through cell_state_enum. The functions keep no state, so their order of calls
 * doesn't matter.
 */
#include "ui/transfer/transfer_rows.h"

#include "desktop/qt_text.h"
#include "ui/transfer/cell_state_enum.h"

namespace reelwarden::ui::transfer {

// Busy breaks out to the final return, which also catches a value outside the enum. Without a
// default, a compiler's switch warning can still point out a kind added later.
tone_enum::Tone tone_of(transfer_window::StatusKind kind) {
    switch (kind) {
        case transfer_window::StatusKind::busy: break;
        case transfer_window::StatusKind::success: return tone_enum::Success;
        case transfer_window::StatusKind::warning: return tone_enum::Warning;
        case transfer_window::StatusKind::error: return tone_enum::Error;
        case transfer_window::StatusKind::paused: return tone_enum::Idle;
    }
    return tone_enum::Busy;
}

transfer_window::StatusKind status_kind_of(int tone) {
    switch (tone) {
        case tone_enum::Success: return transfer_window::StatusKind::success;
        case tone_enum::Warning: return transfer_window::StatusKind::warning;
        case tone_enum::Error: return transfer_window::StatusKind::error;
        case tone_enum::Idle: return transfer_window::StatusKind::paused;
        default: return transfer_window::StatusKind::busy;
    }
}

// The braces fill the row by position, so this order must match the members of DestinationCardRow:
// five are QStrings, and swapping two would still compile.
DestinationCardRow card_row(const transfer_window::DestinationCard& card) {
    return {desktop::qt_text(card.name),
            desktop::qt_text(card.detail),
            desktop::qt_text(card.role),
            desktop::qt_text(card.status),
            desktop::qt_text(card.summary),
            static_cast<double>(card.progress),
            tone_of(card.state)};
}

DestinationStatus status_row(const transfer_window::FileCell& cell) {
    return {desktop::qt_text(cell.text), static_cast<double>(cell.fraction), cell_state_enum::of(cell.state)};
}

transfer_window::FileCell file_cell(const DestinationStatus& status) {
    return {desktop::utf8_text(status.text), static_cast<float>(status.progress),
            cell_state_enum::cell_state_of(status.state)};
}

LogRowData log_row(const transfer_window::LogLine& line) {
    return {desktop::qt_text(line.file), desktop::qt_text(line.message),  desktop::qt_text(line.where),
            tone_of(line.state),         desktop::qt_text(line.severity), desktop::qt_text(line.time)};
}

}  // namespace reelwarden::ui::transfer
