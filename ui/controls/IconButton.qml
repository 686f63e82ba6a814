import QtQuick
import Reelwarden
import "activation.js" as Activation

// A square button with one pictogram; `checked` (kept by the host) draws it held down. A click, or
// Space or Enter while it has the focus, reports `clicked`.
Item {
    id: root
    property string icon
    property bool checked
    property string label              // for assistive technology; the button shows no text
    signal clicked()

    implicitWidth: 24
    implicitHeight: 24
    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.activates(event) && root.enabled) root.clicked() }
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: if (root.enabled) root.clicked()

    Rectangle {
        anchors.fill: parent
        radius: 4
        border.width: 1
        color: !root.enabled ? Theme.surface
             : root.checked || area.pressed ? Theme.surface_pressed
             : area.containsMouse ? Theme.surface_hover
             : Theme.surface
        border.color: root.enabled ? Theme.border_strong : Theme.border
    }

    Icon {
        x: (root.width - 16) / 2
        y: (root.height - 16) / 2
        source: root.icon
        color: root.enabled ? Theme.text : Theme.text_disabled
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
