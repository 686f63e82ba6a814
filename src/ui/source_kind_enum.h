#pragma once
// What an ingest reads from as QML names it (`SourceKind.MemoryCard`): the Ingest window's source card
// and the transfer window's source show its picture.
#include <QObject>
#include <QQmlEngine>

#include "transfer/transfer_request.h"

namespace reelwarden::ui::source_kind_enum {
Q_NAMESPACE
QML_NAMED_ELEMENT(SourceKind)

enum SourceKind { Drive, MemoryCard, Folder };
Q_ENUM_NS(SourceKind)

constexpr SourceKind of(reelwarden::transfer::SourceKind kind) {
    switch (kind) {
        case reelwarden::transfer::SourceKind::Drive: break;
        case reelwarden::transfer::SourceKind::MemoryCard: return MemoryCard;
        case reelwarden::transfer::SourceKind::Folder: return Folder;
    }
    return Drive;
}

}  // namespace reelwarden::ui::source_kind_enum
