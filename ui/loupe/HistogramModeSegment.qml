import QtQuick
import Reelwarden

// One segment of the histogram's mode switch.
Rectangle {
    id: root
    property string text
    property string accessible_label
    property bool selected
    signal clicked()

    height: 18
    radius: 3
    color: selected ? Theme.surface_pressed : touch.containsMouse ? Theme.surface_hover : "transparent"
    Accessible.role: Accessible.PageTab
    Accessible.name: accessible_label
    Accessible.selected: selected
    Accessible.onPressAction: root.clicked()

    SmallLabel {
        x: (root.width - width) / 2
        y: (18 - height) / 2
        text: root.text
        font.weight: root.selected ? 600 : 400
        color: root.selected ? Theme.text : Theme.text_secondary
        elide: Text.ElideNone
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
