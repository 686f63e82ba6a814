import QtQuick
import Reelwarden

// The keyboard's mark on the current row of `list` while the row has the keyboard: drawn just outside
// the row, over the list's insets, clear of the row's first letters, and cut where the list is.
Item {
    id: root
    required property ListView list
    readonly property Item row: list.currentItem

    x: list.x - 5
    y: list.y - 4
    width: list.width + 10
    height: list.height + 8
    clip: true

    Loader {
        objectName: "RowFocusRing"
        active: root.row !== null && root.row.activeFocus
        visible: active
        x: root.row ? root.row.x - root.list.contentX + 5 : 0
        y: root.row ? root.row.y - root.list.contentY + 4 : 0
        sourceComponent: FocusRing { target: root.row; margin: 3; radius: 6 }
    }
}
