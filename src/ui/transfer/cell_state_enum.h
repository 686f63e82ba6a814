#pragma once
// The state of one file on one destination as QML names it (`CellState.InProgress`): the Files table's
// cell picks its sign and colour by it.
#include <QObject>
#include <QQmlEngine>

#include "transfer_window/transfer_progress.h"

namespace reelwarden::ui::transfer::cell_state_enum {
Q_NAMESPACE
QML_NAMED_ELEMENT(CellState)

enum CellState { Waiting, InProgress, Done, Skipped, Failed, NotDone };
Q_ENUM_NS(CellState)

constexpr CellState of(transfer_window::CellState state) {
    switch (state) {
        case transfer_window::CellState::waiting: break;
        case transfer_window::CellState::in_progress: return InProgress;
        case transfer_window::CellState::done: return Done;
        case transfer_window::CellState::skipped: return Skipped;
        case transfer_window::CellState::failed: return Failed;
        case transfer_window::CellState::not_done: return NotDone;
    }
    return Waiting;
}

// A cell's state as the table holds it; a value of no name reads as waiting.
constexpr transfer_window::CellState cell_state_of(int state) {
    switch (state) {
        case InProgress: return transfer_window::CellState::in_progress;
        case Done: return transfer_window::CellState::done;
        case Skipped: return transfer_window::CellState::skipped;
        case Failed: return transfer_window::CellState::failed;
        case NotDone: return transfer_window::CellState::not_done;
        default: return transfer_window::CellState::waiting;
    }
}

}  // namespace reelwarden::ui::transfer::cell_state_enum
