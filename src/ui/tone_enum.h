#pragma once
// The tone of a state as QML names it (`Tone.Success`): the colour of its text, mark or bar, and its sign
// (a spinner while busy, the clock while idle).
#include <QObject>
#include <QQmlEngine>

namespace reelwarden::ui::tone_enum {
Q_NAMESPACE
QML_NAMED_ELEMENT(Tone)

// Busy in the accent colour; Idle (waiting, paused, nothing to do) in the secondary text colour.
enum Tone { Busy, Success, Warning, Error, Idle };
Q_ENUM_NS(Tone)

}  // namespace reelwarden::ui::tone_enum
