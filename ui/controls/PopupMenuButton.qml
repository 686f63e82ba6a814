import QtQuick
import Reelwarden
import "activation.js" as Activation

// One entry of a small popup menu: a label that fills with the pale accent under the pointer or
// while it has the keyboard focus (Tab, Up and Down reach it; Space and Enter choose it).
Rectangle {
    id: root
    property string text
    signal clicked()

    implicitHeight: 28
    height: 28
    radius: 4
    color: area.containsMouse || activeFocus ? Theme.accent_soft : "transparent"
    activeFocusOnTab: true
    Accessible.role: Accessible.MenuItem
    Accessible.name: text
    Accessible.focusable: true
    Accessible.onPressAction: root.clicked()
    Keys.onPressed: event => { if (Activation.activates(event)) root.clicked() }

    RegularLabel {
        x: 12
        y: (28 - height) / 2
        width: Math.max(root.width - 24, 0)
        text: root.text
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
