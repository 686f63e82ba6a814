import QtQuick
import Reelwarden

// The 16 x 16 sign of an upload's state: the spinner while busy (0), else the pictogram of done (1),
// paused (2), failed (3) or waiting (4) in the state's colour.
Item {
    id: root
    property int glyph_state: 0

    implicitWidth: 16
    implicitHeight: 16

    Loader {
        objectName: "StateGlyphBusy"
        active: root.glyph_state === 0
        visible: active
        sourceComponent: Spinner { width: 16; height: 16 }
    }
    Loader {
        objectName: "StateGlyphIcon"
        active: root.glyph_state !== 0
        visible: active
        sourceComponent: Icon {
            source: ["", "circled-check", "pause", "circled-cross", "clock"][root.glyph_state] ?? ""
            color: StateColors.state_color(root.glyph_state)
        }
    }
}
