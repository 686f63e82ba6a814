import QtQuick
import Reelwarden
import "../controls/activation.js" as Activation

// The 28 px title bar of a group of the loupe's inspector; a click, or Space or Enter while it has the
// focus, opens or closes the group. The host shows the group's body while `expanded`.
Rectangle {
    id: root
    property string title
    property bool expanded: true

    implicitWidth: 36 + Math.ceil(caption.implicitWidth)
    implicitHeight: 28
    height: 28
    radius: 4
    border.width: 1
    border.color: Theme.border
    color: touch.containsMouse ? Theme.surface_hover : Theme.surface

    // Reported expandable, and expanded or collapsed (Qt's Accessible has no such state of its own).
    readonly property bool accessible_expanded: expanded
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: root.expanded = !root.expanded
    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.activates(event)) root.expanded = !root.expanded }

    Icon {
        objectName: "chevron"
        x: 8
        y: 8
        width: 12
        height: 12
        rotation: root.expanded ? 0 : -90
        source: "chevron-down"
        color: Theme.text_secondary
    }

    BoldLabel {
        id: caption
        x: 28
        width: Math.max(0, root.width - 36)
        height: 28
        text: root.title
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.expanded = !root.expanded
    }

    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 2; radius: 6 }
    }
}
