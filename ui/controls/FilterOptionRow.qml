import QtQuick
import Reelwarden

// One option of a FilterDropdown's list: a check mark box, a colour swatch for colour labels, the
// option's name. Assistive technology sees a check box that a press switches.
Rectangle {
    id: root
    property string text
    property bool checked
    property int swatch                  // the colour label to show, 0 for none
    signal clicked()

    width: 172
    height: 28
    radius: 4
    color: area.containsMouse || activeFocus ? Theme.surface_hover : "transparent"
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.focusable: true
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: root.clicked()
    Accessible.onToggleAction: root.clicked()

    CheckMarkBox {
        x: 8
        y: 6
        checked: root.checked
        hovered: area.containsMouse
    }

    Loader {
        active: root.swatch > 0
        visible: active
        x: 32
        y: 8
        sourceComponent: ColorLabelSwatch { label: root.swatch }
    }

    RegularLabel {
        x: root.swatch > 0 ? 64 : 32
        width: root.swatch > 0 ? 100 : 132
        height: 28
        text: root.text
        Accessible.ignored: true
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
