import QtQuick
import Reelwarden

// The box of check boxes and toggles (16 px unless `size` says otherwise); draws only, its host feeds it the states.
Rectangle {
    id: root
    property bool checked
    property bool hovered
    property real size: 16

    implicitWidth: size
    implicitHeight: size
    radius: 4
    border.width: checked ? 0 : 1
    border.color: enabled ? Theme.border_strong : Theme.border
    color: checked ? (enabled ? Theme.accent : Theme.text_disabled)
         : hovered ? Theme.surface_hover
         : Theme.surface

    Loader {
        active: root.checked
        visible: active
        sourceComponent: Icon {
            width: root.size
            height: root.size
            source: "tick"
            color: Theme.on_accent
        }
    }
}
