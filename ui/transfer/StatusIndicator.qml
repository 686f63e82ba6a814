import QtQuick
import Reelwarden

// One line of status: a spinner while busy, else the tone's icon, then the text, both in the tone's
// colour. Idle, and a value of no name, show the clock.
Item {
    id: root
    property int kind: Tone.Busy  // a Tone
    property string text
    property int alignment: Qt.AlignLeft  // Qt.AlignRight packs the mark and the text at the right edge
    property alias label: label
    readonly property color tone: StateColors.state_color(kind)

    implicitWidth: 24 + Math.ceil(label.implicitWidth)
    implicitHeight: 16

    function icon_of(kind) {
        switch (kind) {
        case Tone.Success: return "circled-check"
        case Tone.Warning: return "warning"
        case Tone.Error: return "circled-cross"
        default: return "clock"
        }
    }

    Row {
        id: row
        spacing: 8
        height: root.height
        x: root.alignment === Qt.AlignRight ? Math.max(0, root.width - width) : 0

        Loader {
            objectName: "StatusSpinner"
            active: root.kind === Tone.Busy
            visible: active
            width: 16
            height: 16
            y: (root.height - 16) / 2
            sourceComponent: Spinner { color: root.tone }
        }
        Loader {
            objectName: "StatusIcon"
            active: root.kind !== Tone.Busy
            visible: active
            width: 16
            height: 16
            y: (root.height - 16) / 2
            sourceComponent: Icon { source: root.icon_of(root.kind); color: root.tone }
        }
        RegularLabel {
            id: label
            text: root.text
            color: root.tone
            height: root.height
            width: Math.max(0, Math.min(Math.ceil(implicitWidth), root.width - 24))
        }
    }
}
