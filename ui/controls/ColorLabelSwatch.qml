import QtQuick
import Reelwarden

// An item's colour label as a 24 x 12 bar with its number; an empty outline without a label.
Rectangle {
    id: root
    property int label
    readonly property color fill: label === 1 ? Theme.label_red : label === 2 ? Theme.label_yellow
                                : label === 3 ? Theme.label_green : label === 4 ? Theme.label_blue
                                : label === 5 ? Theme.label_purple : "transparent"
    signal clicked()

    width: 24
    height: 12
    radius: 3
    border.width: 1
    border.color: label !== 0 ? Theme.border_strong : Theme.border
    color: fill
    Accessible.role: Accessible.Button
    // Heard by the label's name; a value past the five labels by its number.
    Accessible.name: label === 0 ? "No color label" : "Color label " + (Theme.label_names[label] || label)
    Accessible.onPressAction: root.clicked()

    Loader {
        active: root.label > 0
        visible: active
        anchors.centerIn: parent
        sourceComponent: Text {
            text: String(root.label)
            font.pixelSize: 9
            color: Qt.hsva(root.fill.hsvHue, root.fill.hsvSaturation, root.fill.hsvValue / 3.5, root.fill.a)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
