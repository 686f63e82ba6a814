import QtQuick
import Reelwarden
import "activation.js" as Activation

// One media kind of the Transfer options: box, pictogram, name and a detail text at the right end.
// A click anywhere on the line, or Space or Enter while it has the focus, asks for the other state
// through `toggled`; the host stores `checked`.
Item {
    id: root
    property string text
    property string detail
    property string icon               // pictogram name; its 16 px cell stays when empty
    property bool checked
    signal toggled(bool value)

    implicitWidth: 16 + 8 + 16 + 8 + Math.ceil(caption.implicitWidth) + 8 + detail_text.width
    implicitHeight: 28
    height: 28
    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.activates(event)) root.toggled(!root.checked) }

    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: root.toggled(!root.checked)
    Accessible.onToggleAction: root.toggled(!root.checked)

    CheckMarkBox {
        y: 6
        checked: root.checked
        hovered: touch.containsMouse
    }

    Icon {
        x: 24
        y: 6
        source: root.icon
        color: Theme.text
    }

    RegularLabel {
        id: caption
        x: 48
        width: Math.max(root.width - 48 - 8 - detail_text.width, 0)
        height: 28
        text: root.text
        Accessible.ignored: true
    }

    RegularLabel {
        id: detail_text
        x: root.width - width
        width: Math.ceil(implicitWidth)
        height: 28
        text: root.detail
        color: Theme.text_secondary
        horizontalAlignment: Text.AlignRight
        Accessible.ignored: true
    }

    MouseArea {
        id: touch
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
