import QtQuick
import Reelwarden

// The small popup menus of the tiles: entries 28 px high, 4 px inside a raised frame, gone at the
// next click; each is made for one opening.
ControlPopup {
    id: root
    default property alias entries: column.data
    property bool focus_first_entry: false  // opened from the keyboard: its first entry shown takes it

    onOpened: {
        if (!focus_first_entry) return
        for (let i = 0; i < column.children.length; ++i) {
            const entry = column.children[i]
            if (entry.visible && entry.activeFocusOnTab) {
                entry.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }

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
