import QtQuick
import Reelwarden

// One choice in a Dropdown's list: accent fill under the pointer or the keyboard, bold for the
// current choice.
Rectangle {
    id: root
    property string text
    property bool current
    property bool highlighted
    readonly property bool lit: highlighted || area.containsMouse
    signal chosen()
    signal hovered()

    height: 28
    radius: 4
    color: lit ? Theme.accent : "transparent"
    Accessible.role: Accessible.ListItem
    Accessible.name: text
    Accessible.selected: current
    Accessible.focusable: true
    Accessible.onPressAction: root.chosen()

    RegularLabel {
        x: 8
        y: (28 - height) / 2
        width: Math.max(root.width - 16, 0)
        text: root.text
        font.weight: root.current ? 600 : 400
        color: root.lit ? Theme.on_accent : Theme.text
        Accessible.ignored: true
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onContainsMouseChanged: if (containsMouse) root.hovered()
        onClicked: root.chosen()
    }
}
