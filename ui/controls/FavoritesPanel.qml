import QtQuick
import Reelwarden

// The side bar of the main window: "Favorites" with its "+" button, the sort choice and one row per
// favourite. `favorites` is a list model whose rows have a `name` (and a `path`).
Rectangle {
    id: root
    property var favorites
    property bool add_enabled
    // Which sort the drop-down shows: the panel's own state, read by the host after sort_changed.
    readonly property int sort_index: own.sort_index
    signal add_clicked()
    signal open_favorite(int index)
    signal remove_favorite(int index)
    signal sort_changed()

    QtObject {
        id: own
        property int sort_index: 0
    }

    width: 240
    implicitHeight: column.implicitHeight + 24
    color: Theme.surface_muted

    Column {
        id: column
        x: 12
        y: 12
        width: 216
        spacing: 8

        Item {
            width: 216
            height: Math.max(header_caption.implicitHeight, 24)
            PlainText {
                id: header_caption
                height: parent.height
                text: "Favorites"
                font.weight: 600
            }
            SmallIconButton {
                x: 216 - 24
                width: 24
                height: 24
                enabled: root.add_enabled
                icon: "plus"
                icon_color: enabled ? Theme.text : Theme.text_disabled
                label: "Add to Favorites"
                onClicked: root.add_clicked()
            }
        }

        Item {
            width: 216
            height: 32
            PlainText {
                id: sort_caption
                height: 32
                text: "Sort:"
            }
            Dropdown {
                x: Math.ceil(sort_caption.implicitWidth) + 8
                width: 216 - x
                model: ["↑ Name", "↓ Name"]
                current_index: own.sort_index
                onSelected: index => {
                    own.sort_index = index
                    root.sort_changed()
                }
            }
        }

        Repeater {
            model: root.favorites
            FavoriteRow {
                required property int index
                required property string name
                text: name
                onOpen_clicked: root.open_favorite(index)
                onRemove_clicked: root.remove_favorite(index)
            }
        }
    }

    Rectangle {
        x: 239
        width: 1
        height: root.height
        color: Theme.border
    }
}
