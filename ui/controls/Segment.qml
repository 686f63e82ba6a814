import QtQuick
import Reelwarden

// One choice of a SegmentedControl.
Rectangle {
    id: root
    property string text
    property bool selected
    readonly property real preferred_width: Math.ceil(label.implicitWidth)
    signal activated()

    height: 28
    radius: 4
    color: selected ? Theme.surface_pressed : area.containsMouse ? Theme.surface_hover : "transparent"
    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.selected: selected
    Accessible.onPressAction: root.activated()

    RegularLabel {
        id: label
        x: (root.width - width) / 2
        y: (28 - height) / 2
        text: root.text
        horizontalAlignment: Text.AlignHCenter
        font.weight: root.selected ? 600 : 400
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.activated()
    }
}
