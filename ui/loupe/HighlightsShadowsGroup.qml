import QtQuick
import Reelwarden

// The clipping overlay's choice for a photo or a clip. A row writes `clipping_mode`, then asks for
// the overlay, also when it was already chosen; the rows only show the window's mode.
Column {
    id: root
    property QtObject state

    width: 376
    leftPadding: 8
    spacing: 8

    Repeater {
        model: ["Off", "Show blown highlights", "Show lost shadow detail"]
        RadioButton {
            required property int index
            required property string modelData
            width: Math.max(implicitWidth, 368)
            text: modelData
            checked: root.state ? root.state.clipping_mode === index : index === 0
            onClicked: {
                root.state.clipping_mode = index
                root.state.report_clipping_overlay(index)
            }
        }
    }
}
