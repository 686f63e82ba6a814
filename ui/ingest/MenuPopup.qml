import QtQuick
import Reelwarden

// The small popup menus of the tiles: entries 28 px high, 4 px inside a raised frame, gone at the
// next click; each is made for one opening.
ControlPopup {
    id: root
    default property alias entries: column.data
    property bool focus_first_entry: false  // opened from the keyboard: its first entry shown takes it

    // The entries shown, in their order.
    function shown_entries() {
        const shown = []
        for (let i = 0; i < column.children.length; ++i) {
            const entry = column.children[i]
            if (entry.visible && entry.activeFocusOnTab) shown.push(entry)
        }
        return shown
    }
    // Up and Down move the keyboard to the entry above or below, round from the last to the first.
    function move_focus(step: int) {
        const shown = shown_entries()
        if (shown.length === 0) return
        let at = -1
        for (let i = 0; i < shown.length; ++i) {
            if (shown[i].activeFocus) at = i
        }
        const next = at < 0 ? (step > 0 ? 0 : shown.length - 1) : (at + step + shown.length) % shown.length
        shown[next].forceActiveFocus(step > 0 ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    onOpened: {
        if (!focus_first_entry) return
        const shown = shown_entries()
        if (shown.length > 0) shown[0].forceActiveFocus(Qt.TabFocusReason)
    }

    width: 230
    height: column.height + 8
    // Kept inside the window whole: without margins Qt would squeeze a menu that passes its edge.
    margins: 0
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
        Accessible.role: Accessible.PopupMenu
        Keys.onUpPressed: root.move_focus(-1)
        Keys.onDownPressed: root.move_focus(1)
        Column {
            id: column
            x: 4
            y: 4
            width: root.width - 8
        }
    }
}
