import QtQuick
import Reelwarden
import "../controls/activation.js" as Activation

// One choice of the save menu; a click, Space or Return while it has the focus and the accessible
// default action each report `chosen`. The focused choice is filled as the one under the pointer is.
Rectangle {
    id: root
    property string text
    signal chosen()

    height: 28
    radius: 4
    color: area.containsMouse || activeFocus ? Theme.surface_hover : "transparent"
    Accessible.role: Accessible.MenuItem
    Accessible.name: text
    Accessible.onPressAction: root.chosen()
    Keys.onPressed: event => { if (Activation.activates(event)) root.chosen() }

    RegularLabel {
        x: 8
        y: (28 - height) / 2
        height: implicitHeight
        text: root.text
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.chosen()
    }
}
