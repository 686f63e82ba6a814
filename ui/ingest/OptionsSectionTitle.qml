import QtQuick
import Reelwarden

// A section heading of the Transfer options; `gap` adds empty space above the text.
BoldLabel {
    property real gap: 0
    height: implicitHeight + gap
    verticalAlignment: Text.AlignBottom
}
