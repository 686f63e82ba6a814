import QtQuick
import Reelwarden

// The 16 x 16 sign of an upload's tone: the spinner while busy, else in the tone's colour the pictogram
// of done (Success), paused (Warning), failed (Error) or waiting (Idle).
Item {
    id: root
    property int tone: Tone.Busy

    implicitWidth: 16
    implicitHeight: 16

    Loader {
        objectName: "StateGlyphBusy"
        active: root.tone === Tone.Busy
        visible: active
        sourceComponent: Spinner { width: 16; height: 16 }
    }
    Loader {
        objectName: "StateGlyphIcon"
        active: root.tone !== Tone.Busy
        visible: active
        sourceComponent: Icon {
            source: root.tone === Tone.Success ? "circled-check" : root.tone === Tone.Warning ? "pause"
                  : root.tone === Tone.Error ? "circled-cross" : root.tone === Tone.Idle ? "clock" : ""
            color: StateColors.state_color(root.tone)
        }
    }
}
