import QtQuick
import Reelwarden
import "../controls/activation.js" as Activation

// One segment of the histogram's mode switch; a Tab stop that Space or Enter chooses.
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
    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.activates(event)) root.clicked() }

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
    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 1; radius: 4 }
    }
}
