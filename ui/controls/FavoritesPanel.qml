import QtQuick
import QtQuick.Templates as T
import Reelwarden

// The side bar of the main window: "Favorites" with its "+" button, the sort choice and one row per
// favourite. `favorites` is a list model whose rows have a `name` (and a `path`). The rows scroll
// inside the panel, so favourites beyond its height stay reachable and never draw outside it.
Rectangle {
    id: root
    property var favorites
    property bool add_enabled
    property int sort_index      // which sort the drop-down shows; the host stores a pick
    signal add_clicked()
    signal open_favorite(int index)
    signal remove_favorite(int index)
    signal sort_chosen(int index)

    width: 240
    implicitHeight: list.y + list.contentHeight + 24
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
                objectName: "add_favorite"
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
                objectName: "sort_dropdown"
                label: "Sort favorites"
                x: Math.ceil(sort_caption.implicitWidth) + 8
                width: 216 - x
                model: ["↑ Name", "↓ Name"]
                current_index: root.sort_index
                onSelected: index => root.sort_chosen(index)
            }
        }

        ListView {
            id: list
            objectName: "favorite_list"
            width: 216 + 8       // room for the scroll bar right of the rows
            height: Math.max(root.height - y - 24, 0)
            clip: true
            spacing: 8
            boundsBehavior: Flickable.StopAtBounds
            model: root.favorites
            T.ScrollBar.vertical: ScrollBar {}
            delegate: FavoriteRow {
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
