import QtQuick
import Reelwarden
import "../controls/activation.js" as Activation

// One token as an outlined chip. A click takes no keyboard focus, so the field being edited keeps its
// cursor; from the keyboard it is a Tab stop that Space or Enter inserts.
Rectangle {
    id: root
    property string text
    signal clicked()

    width: Math.ceil(label.implicitWidth) + 24
    height: 28
    radius: 6
    border.width: 1
    border.color: Theme.border_strong
    color: touch.pressed ? Theme.surface_pressed : touch.containsMouse ? Theme.surface_hover : "transparent"

    Accessible.role: Accessible.Button
    Accessible.name: "Insert " + text
    Accessible.onPressAction: root.clicked()
    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.activates(event)) root.clicked() }

    RegularLabel {
        id: label
        x: 12
        y: (28 - height) / 2
        text: root.text
        horizontalAlignment: Text.AlignHCenter
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }

    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 2; radius: 8 }
    }
}
