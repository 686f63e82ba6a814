#pragma once
// What the Ingest window says of the source's camera clocks as QML names it (`ClockLine.ClockOff`):
// nothing, a clock that looks wrong (the alert), or another note.
#include <QObject>
#include <QQmlEngine>

#include "ingest_window/ingest_preview.h"

namespace reelwarden::ui::ingest::clock_line_enum {
Q_NAMESPACE
QML_NAMED_ELEMENT(ClockLine)

enum ClockLine { None, ClockOff, Note };
Q_ENUM_NS(ClockLine)

constexpr ClockLine of(ingest_window::ClockLine::Kind kind) {
    switch (kind) {
        case ingest_window::ClockLine::Kind::None: break;
        case ingest_window::ClockLine::Kind::ClockOff: return ClockOff;
        case ingest_window::ClockLine::Kind::Note: return Note;
    }
    return None;
}

}  // namespace reelwarden::ui::ingest::clock_line_enum
