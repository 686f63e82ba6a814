import QtQuick
import Reelwarden

// The inspector's zoom options for a photo or a clip: zoom on or off and its stop, whether the zoomed
// view keeps its place from item to item, and a note while only the preview can be enlarged.
Column {
    id: root
    property QtObject state
    readonly property bool zoomed: state ? state.zoom_enabled : false

    width: 376
    leftPadding: 8
    bottomPadding: 8
    spacing: 8

    Item {
        width: 368
        height: zoom_stops.height
        CheckBox {
            id: zoom_box
            objectName: "zoom"
            width: implicitWidth
            text: "Zoom"
            checked: root.zoomed
            onToggled: value => {
                root.state.zoom_enabled = value
                root.state.zoom_changed()
            }
        }
        ZoomControl {
            id: zoom_stops
            objectName: "stops"
            x: zoom_box.width + 12
            width: 368 - x
            labels: ["¼", "½", "¾", "1", "2", "3", "4", "5", "6", "7"]
            // The control moves its own stop; the binding keeps it on the window's value.
            Binding on current_index { value: root.state ? root.state.zoom_index : 3 }
            // Choosing a stop while the picture is fitted zooms to it.
            onIndex_changed: index => {
                root.state.zoom_index = index
                root.state.zoom_enabled = true
                root.state.zoom_changed()
            }
        }
    }

    CheckBox {
        objectName: "lock_scrolling"
        width: Math.max(implicitWidth, 368)
        text: "Lock scrolling"
        enabled: root.zoomed
        checked: root.state ? root.state.lock_scrolling : false
        onToggled: value => root.state.lock_scrolling = value
    }

    Loader {
        objectName: "preview_note"
        active: root.zoomed && root.state.zoom_preview_only
        visible: active
        width: 368
        sourceComponent: SmallLabel {
            width: 368
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
            horizontalAlignment: Text.AlignLeft
            color: Theme.warning
            text: "No full-size JPEG: zoom enlarges the " + root.state.frame_width + " px preview."
        }
    }
}
