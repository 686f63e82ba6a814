import QtQuick
import Reelwarden

// The small popup menus of the tiles: entries 28 px high, 4 px inside a raised frame, gone at the
// next click; each is made for one opening.
ControlPopup {
    id: root
    default property alias entries: column.data

    width: 230
    height: column.height + 8
    onClosed: destroy()

    background: Item {
        PopupShadow { anchors.fill: parent; radius: 10 }
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: Theme.surface_3
            border.width: 1
            border.color: Theme.border
        }
    }
    contentItem: Item {
        Column {
            id: column
            x: 4
            y: 4
            width: root.width - 8
        }
    }
}
