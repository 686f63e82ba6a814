import QtQuick
import Reelwarden

// One star of a Rating: filled up to the rating, outlined beyond it.
Item {
    id: root
    required property int index
    property int value
    property bool interactive: true
    readonly property bool filled: index < value
    signal picked(int value)

    width: 12
    height: 12

    Icon {
        anchors.centerIn: parent
        width: 12
        height: 12
        source: root.filled ? "star-filled" : "star-outline"
        color: root.filled ? Theme.text : Theme.border_strong
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.interactive
        onClicked: root.picked(root.value === root.index + 1 ? 0 : root.index + 1)
    }
}
