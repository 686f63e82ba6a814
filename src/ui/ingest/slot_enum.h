#pragma once
// The Ingest window's three places for a volume or folder as QML names them (`Slot.Backup`): the
// source and the two destinations, in one numbering for drops, dialogs, menus, probes and warnings.
#include <QObject>
#include <QQmlEngine>

namespace reelwarden::ui::ingest::slot_enum {
Q_NAMESPACE
QML_NAMED_ELEMENT(Slot)

enum Slot { Source, Primary, Backup };
Q_ENUM_NS(Slot)

}  // namespace reelwarden::ui::ingest::slot_enum

namespace reelwarden::ui::ingest {
using slot_enum::Slot;
}  // namespace reelwarden::ui::ingest
