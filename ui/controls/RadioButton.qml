import QtQuick
import Reelwarden
import "activation.js" as Activation

// One choice of a group: a circle and a caption in a 28 px row. A click, or Space or Enter while it
// has the focus, only reports itself; the host decides which button of the group is `checked`.
Item {
    id: root
    property string text
    property bool checked
    signal clicked()

    implicitWidth: 24 + Math.ceil(caption.implicitWidth)
    implicitHeight: 28
    height: 28
    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.activates(event)) root.clicked() }
    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: if (root.enabled) root.clicked()
    Accessible.onToggleAction: if (root.enabled) root.clicked()

    Rectangle {
        y: 6
        width: 16
        height: 16
        radius: 8
        color: area.containsMouse && !root.checked ? Theme.surface_hover : Theme.surface
        border.width: root.checked ? 5 : 1
        border.color: !root.enabled ? Theme.text_disabled : root.checked ? Theme.accent : Theme.border_strong
    }

    RegularLabel {
        id: caption
        x: 24
        height: 28
        text: root.text
        color: root.enabled ? Theme.text : Theme.text_disabled
        Accessible.ignored: true
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }

    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 2; radius: 4 }
    }
}
