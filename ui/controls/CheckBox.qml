import QtQuick
import Reelwarden

// A box and an optional caption in a 28 px row. A click anywhere in the row asks for the other
// state through `toggled`; the host stores it in `checked`.
Item {
    id: root
    property string text
    property bool checked
    signal toggled(bool value)

    implicitWidth: caption.item ? 24 + Math.ceil(caption.item.implicitWidth) : 16
    implicitHeight: 28
    height: 28
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: if (root.enabled) root.toggled(!root.checked)
    Accessible.onToggleAction: if (root.enabled) root.toggled(!root.checked)

    CheckMarkBox {
        y: (28 - height) / 2
        checked: root.checked
        hovered: area.containsMouse
    }

    Loader {
        id: caption
        active: root.text !== ""
        visible: active
        x: 24
        sourceComponent: RegularLabel {
            height: 28
            text: root.text
            color: root.enabled ? Theme.text : Theme.text_disabled
            Accessible.ignored: true
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.toggled(!root.checked)
    }
}
