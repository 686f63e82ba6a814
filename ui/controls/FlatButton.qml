import QtQuick
import Reelwarden
import "activation.js" as Activation

// A borderless text button for secondary actions: grey only under the pointer, no pressed look, the
// focus ring while it has the keyboard; a click, Space or Enter acts on it.
Rectangle {
    id: root
    property string text
    signal clicked()

    implicitWidth: Math.ceil(label.implicitWidth) + 24
    implicitHeight: 32
    height: 32
    radius: 6
    color: root.enabled && touch.containsMouse ? Theme.surface_hover : "transparent"

    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.activates(event)) root.clicked() }
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (root.enabled) root.clicked()

    RegularLabel {
        id: label
        x: Math.round((root.width - width) / 2)
        y: (32 - height) / 2
        text: root.text
        horizontalAlignment: Text.AlignHCenter
        color: root.enabled ? Theme.text : Theme.text_disabled
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }

    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 2; radius: root.radius + 2 }
    }
}
