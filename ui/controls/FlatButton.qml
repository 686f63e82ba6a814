import QtQuick
import Reelwarden

// A borderless text button for secondary actions: grey only under the pointer, no pressed or focus look.
Rectangle {
    id: root
    property string text
    signal clicked()

    implicitWidth: Math.ceil(label.implicitWidth) + 24
    implicitHeight: 32
    height: 32
    radius: 6
    color: root.enabled && touch.containsMouse ? Theme.surface_hover : "transparent"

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
}
