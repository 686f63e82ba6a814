import QtQuick
import Reelwarden
import "activation.js" as Activation

// A box and an optional caption in a 28 px row. A click anywhere in the row, or Space or Enter while
// it has the focus, asks for the other state through `toggled`; the host stores it in `checked`. With
// `wraps` the caption wraps within the box's width and the box grows by its lines, the check mark
// beside the first.
Item {
    id: root
    property string text
    property bool checked
    property bool wraps: false
    signal toggled(bool value)

    implicitWidth: caption.item ? 24 + Math.ceil(caption.item.implicitWidth) : 16
    implicitHeight: root.wraps && caption.item ? Math.max(28, caption.item.implicitHeight + 12) : 28
    height: implicitHeight
    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.activates(event)) root.toggled(!root.checked) }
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
            y: root.wraps ? 6 : 0
            width: root.wraps ? root.width - 24 : implicitWidth
            height: root.wraps ? implicitHeight : 28
            wrapMode: root.wraps ? Text.Wrap : Text.NoWrap
            elide: root.wraps ? Text.ElideNone : Text.ElideRight
            verticalAlignment: root.wraps ? Text.AlignTop : Text.AlignVCenter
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

    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 2; radius: 4 }
    }
}
