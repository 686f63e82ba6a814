import QtQuick
import Reelwarden
import "activation.js" as Activation

// A text button that stays pressed in: a click, or Space or Enter while it has the focus, asks for the
// other state through `toggled`, and the host stores it in `checked`. Assistive technology sees a
// switch that says whether it is on, and toggles it by Press or Toggle.
Rectangle {
    id: root
    property string text
    property bool checked
    signal toggled(bool value)

    implicitWidth: Math.ceil(label.implicitWidth) + 24
    implicitHeight: 32
    height: 32
    radius: 6
    border.width: 1
    border.color: Theme.border_strong
    color: checked ? Theme.surface_pressed : area.containsMouse ? Theme.surface_hover : Theme.surface
    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.activates(event)) root.toggled(!root.checked) }
    // Qt's desktop bridge knows no toggle button: as a check box its state is read, and read as it changes.
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: root.toggled(!root.checked)
    Accessible.onToggleAction: root.toggled(!root.checked)  // a switch, as a check box is

    RegularLabel {
        id: label
        x: 12
        y: (32 - height) / 2
        text: root.text
        horizontalAlignment: Text.AlignHCenter
        Accessible.ignored: true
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
        sourceComponent: FocusRing { target: root; margin: 2; radius: root.radius + 2 }
    }
}
