import QtQuick
import Reelwarden
import "activation.js" as Activation

// The 22 x 20 letter box of an audio track's mute or solo switch; `checked` comes from the host. A Tab
// stop: Space or Enter switches it.
Rectangle {
    id: root
    property string text
    property string accessible_label
    property bool checked
    property color checked_background: Theme.accent
    property color checked_text_color: Theme.on_accent
    signal clicked()

    width: 22
    height: 20
    radius: 4
    border.width: 1
    border.color: Theme.border_strong
    color: checked ? checked_background : area.containsMouse ? Theme.surface_hover : Theme.surface
    Accessible.role: Accessible.CheckBox
    Accessible.name: accessible_label
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: root.clicked()
    Accessible.onToggleAction: root.clicked()
    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.activates(event)) root.clicked() }

    SmallLabel {
        anchors.centerIn: parent
        text: root.text
        font.weight: 600
        elide: Text.ElideNone
        color: root.checked ? root.checked_text_color : Theme.text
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
        sourceComponent: FocusRing { target: root; margin: 2; radius: 6 }
    }
}
