import QtQuick
import Reelwarden

// The menu under "More save options": "Save" and "Save to all selected". A choice reports its index
// through `chosen` while the menu is open; the owner closes it before it acts, so a second
// activation, by a click or by assistive technology, finds it closed and writes nothing again. From
// the keyboard it opens with its first choice focused: Up and Down move between the choices, Space or
// Return takes the focused one, Escape closes it.
ControlPopup {
    id: root
    title: "More save options"
    readonly property var save_options: ["Save", "Save to all selected"]
    signal chosen(int index)

    function choose(index: int) {
        if (visible) chosen(index)
    }

    width: 220
    height: 8 + 28 * save_options.length

    onOpened: rows.itemAt(0).forceActiveFocus(Qt.PopupFocusReason)

    contentItem: Column {
        topPadding: 4
        Keys.onPressed: event => {
            const step = event.key === Qt.Key_Down ? 1 : event.key === Qt.Key_Up ? -1 : 0
            event.accepted = step !== 0
            if (!event.accepted) return
            let at = 0
            for (let row = 0; row < rows.count; ++row)
                if (rows.itemAt(row).activeFocus) at = row
            rows.itemAt(Math.max(0, Math.min(at + step, rows.count - 1))).forceActiveFocus(Qt.TabFocusReason)
        }
        Repeater {
            id: rows
            model: root.save_options
            SaveOptionRow {
                required property int index
                required property string modelData
                x: 4
                width: root.width - 8
                text: modelData
                onChosen: root.choose(index)
            }
        }
    }
}
