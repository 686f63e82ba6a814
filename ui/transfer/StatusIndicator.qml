import QtQuick
import Reelwarden

// One line of status: a spinner while busy (kind 0), else the kind's icon, then the text, both in the
// kind's colour. Kinds: 1 success, 2 warning, 3 error, 4 paused; 5 and above the clock in the accent.
Item {
    id: root
    property int kind: 0
    property string text
    property int alignment: Qt.AlignLeft  // Qt.AlignRight packs the mark and the text at the right edge
    property alias label: label
    readonly property color tone: StateColors.state_color_alt(kind)

    implicitWidth: 24 + Math.ceil(label.implicitWidth)
    implicitHeight: 16

    function icon_of(kind) {
        switch (kind) {
        case 1: return "circled-check"
        case 2: return "warning"
        case 3: return "circled-cross"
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
            active: root.kind === 0
            visible: active
            width: 16
            height: 16
            y: (root.height - 16) / 2
            sourceComponent: Spinner { color: root.tone }
        }
        Loader {
            objectName: "StatusIcon"
            active: root.kind !== 0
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
