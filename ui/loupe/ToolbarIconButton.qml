import QtQuick
import Reelwarden
import "../controls/activation.js" as Activation

// A square pictogram button of the loupe's toolbar and transport bar; `active` shows it pressed in,
// which a button that `toggles` tells assistive technology as a check box's checked state. A Tab stop:
// Space or Enter presses it.
Rectangle {
    id: root
    property string icon
    property string label
    property bool active
    property bool toggles
    signal clicked()

    // Raises `clicked` unless the button is disabled.
    function activate() {
        if (enabled) clicked()
    }

    implicitWidth: 28
    implicitHeight: 28
    radius: 4
    color: active ? Theme.surface_pressed : root.enabled && touch.containsMouse ? Theme.surface_hover : "transparent"

    // Qt's desktop bridge knows no toggle button: as a check box its checked state is read as it changes.
    Accessible.role: toggles ? Accessible.CheckBox : Accessible.Button
    Accessible.name: label
    Accessible.checkable: toggles
    Accessible.checked: toggles && active
    Accessible.onPressAction: root.activate()
    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.activates(event)) root.activate() }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.activate()
    }

    Icon {
        x: 6
        y: 6
        source: root.icon
        color: root.enabled ? Theme.text : Theme.text_disabled
    }

    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 1; radius: 5 }
    }
}
