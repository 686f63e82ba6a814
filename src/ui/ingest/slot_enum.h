#pragma once
// The Ingest window's three places for a volume or folder as QML names them (`Slot.Backup`): the
// source and the two destinations, in one numbering for drops, dialogs, menus, probes and warnings.
#include <QObject>
#include <QQmlEngine>

#include <cstddef>

namespace reelwarden::ui::ingest::slot_enum {
Q_NAMESPACE
QML_NAMED_ELEMENT(Slot)

enum Slot { Source, Primary, Backup };
Q_ENUM_NS(Slot)

}  // namespace reelwarden::ui::ingest::slot_enum

namespace reelwarden::ui::ingest {
using slot_enum::Slot;

// Where a destination's entry stands in a pair kept per destination: the Primary's first, then the Backup's.
constexpr std::size_t destination_place(Slot which) { return which == Slot::Backup ? 1 : 0; }
}  // namespace reelwarden::ui::ingest
