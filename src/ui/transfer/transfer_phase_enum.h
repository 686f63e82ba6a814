#pragma once
// Where the run is as QML names it (`TransferPhase.Ended`): the transfer window shows the activity
// while it runs and the outcome once it has ended.
#include <QObject>
#include <QQmlEngine>

namespace reelwarden::ui::transfer::transfer_phase_enum {
Q_NAMESPACE
QML_NAMED_ELEMENT(TransferPhase)

enum TransferPhase { Running, Ended };
Q_ENUM_NS(TransferPhase)

}  // namespace reelwarden::ui::transfer::transfer_phase_enum
