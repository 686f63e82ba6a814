import QtQuick
import Reelwarden

// A 6 px bar showing a fraction from 0 to 1 in the colour of its Tone; Idle fills in the accent, as Busy.
Rectangle {
    id: root
    property real value
    property int tone: Tone.Busy

    implicitWidth: 200
    implicitHeight: 6
    radius: 3
    color: Theme.separator_1

    Rectangle {
        width: Math.max(0, Math.min(root.value, 1)) * root.width
        height: root.height
        radius: 3
        color: root.tone === Tone.Idle ? Theme.accent : StateColors.state_color(root.tone)
    }
}
