import QtQuick
import Reelwarden
import "activation.js" as Activation

// The command button: "default" (surface with a thin border) or "primary" (accent fill); shows its
// caption, or only a pictogram when `icon` is set. Space and Enter act on press while it has focus.
Item {
    id: root
    property string text
    property string icon               // pictogram name; when set it replaces the caption
    property string kind: "default"
    readonly property bool is_primary: kind === "primary"
    readonly property real min_width: Math.max(Math.ceil(caption.implicitWidth) + 32, 64)
    signal clicked()

    implicitWidth: min_width
    implicitHeight: 32
    height: 32
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.focusable: true
    Accessible.onPressAction: if (root.enabled) root.clicked()

    Keys.onPressed: event => { if (Activation.activates(event)) root.clicked() }

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: !root.enabled ? Theme.surface
             : root.is_primary ? (area.pressed || area.containsMouse ? Theme.accent_text : Theme.accent)
             : area.pressed ? Theme.surface_pressed
             : area.containsMouse ? Theme.surface_hover
             : Theme.surface
        border.width: root.enabled && root.is_primary ? 0 : 1
        border.color: root.enabled ? Theme.border_strong : Theme.border
    }

    RegularLabel {
        id: caption
        x: Math.round((root.width - width) / 2)
        y: (32 - height) / 2
        visible: root.icon === ""
        text: root.text
        color: !root.enabled ? Theme.text_disabled : root.is_primary ? Theme.on_accent : Theme.text
        Accessible.ignored: true
    }

    Loader {
        active: root.icon !== ""
        visible: active
        x: (root.width - 16) / 2
        y: 8
        sourceComponent: Icon { source: root.icon; color: caption.color }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPressed: root.forceActiveFocus(Qt.MouseFocusReason)
        onClicked: root.clicked()
    }

    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; radius: 10 }
    }
}
