import QtQuick
import Reelwarden

// The file being copied: a 150 x 84 tile with the kind's icon and, in its lower left corner, the extension
// badge; beside it the name, the detail line and the next file, centred as a group.
Item {
    id: root
    property var window_state
    readonly property string extension: window_state ? window_state.current_file_extension : ""
    readonly property int kind: window_state ? window_state.current_file_kind : 0

    implicitHeight: Math.max(84, lines.implicitHeight)
    height: implicitHeight

    Rectangle {
        id: tile
        objectName: "file_tile"
        width: 150
        height: 84
        radius: 6
        color: Theme.backdrop
        border.width: 1
        border.color: Theme.border
        Icon {
            objectName: "file_kind_icon"
            x: 61
            y: 28
            width: 28
            height: 28
            source: root.kind === MediaType.Photo ? "picture" : root.kind === MediaType.Video ? "video" : "waveform"
            color: Theme.text_secondary
        }
        Loader {
            objectName: "ExtensionBadge"
            active: root.extension !== ""
            visible: active
            x: 8
            y: 54
            sourceComponent: Rectangle {
                width: Math.ceil(badge_text.implicitWidth) + 16
                height: 22
                radius: 4
                color: Theme.overlay
                SmallLabel {
                    id: badge_text
                    objectName: "extension_text"
                    x: (parent.width - width) / 2
                    y: (22 - height) / 2
                    width: Math.ceil(implicitWidth)
                    height: Math.ceil(implicitHeight)
                    font.weight: 600
                    color: Theme.on_overlay
                    text: root.extension
                }
            }
        }
    }
    Column {
        id: lines
        objectName: "file_lines"
        x: 174
        y: (root.height - implicitHeight) / 2
        width: Math.max(0, root.width - 174)
        spacing: 4
        BoldLabel { objectName: "file_name"; width: parent.width; text: root.window_state ? root.window_state.current_file_name : "" }
        RegularLabel {
            objectName: "file_detail"
            width: parent.width
            text: root.window_state ? root.window_state.current_file_detail : ""
            color: Theme.text_secondary
        }
        RegularLabel {
            objectName: "next_file"
            width: parent.width
            font.pixelSize: 11
            text: root.window_state ? root.window_state.next_file_text : ""
            color: Theme.text_secondary
        }
    }
}
