import QtQuick
import QtQuick.Templates as T
import Reelwarden

// The entries of the Licences window, grouped under headings, or "Nothing matches." for a search that
// finds none. A click hands the entry's id to the state, which selects it. While the list has the
// keyboard the selected entry holds it, so that each move is heard as one; the list's keys reach the
// list through it.
Flickable {
    id: root
    property LicencesWindowState window_state
    // An entry holds the keyboard: the list is no Tab stop of its own then, or Shift+Tab would land on it.
    property bool entry_focused: false

    clip: true
    contentWidth: width
    contentHeight: rows.height
    boundsBehavior: Flickable.StopAtBounds
    T.ScrollBar.vertical: ScrollBar {}
    activeFocusOnTab: !entry_focused
    onActiveFocusChanged: if (activeFocus) focus_selected()
    Accessible.role: Accessible.List
    Accessible.name: "Components"

    function selected_row(): int {
        for (let row = 0; row < entries.count; ++row)
            if (entries.itemAt(row).model.id === window_state.selected_id) return row
        return -1
    }
    function focus_selected() {
        const row = selected_row()
        if (row >= 0) entries.itemAt(row).row.forceActiveFocus(Qt.TabFocusReason)
    }
    // Selects the entry `row` (kept inside the list) and scrolls it into view.
    function select_row(row: int) {
        if (entries.count === 0) return
        const entry = entries.itemAt(Math.max(0, Math.min(row, entries.count - 1)))
        window_state.select(entry.model.id)
        if (activeFocus || entry_focused) entry.row.forceActiveFocus(Qt.TabFocusReason)
        contentY = Math.max(0, Math.min(entry.y, Math.max(contentY, entry.y + entry.height - height),
                                        contentHeight - height))
    }
    Keys.onPressed: event => {
        const at = selected_row()
        const row = event.key === Qt.Key_Up ? Math.max(at - 1, 0)
                  : event.key === Qt.Key_Down ? at + 1
                  : event.key === Qt.Key_Home ? 0
                  : event.key === Qt.Key_End ? entries.count - 1
                  : -1
        event.accepted = row >= 0
        if (event.accepted) select_row(row)
    }

    Column {
        id: rows
        width: root.width
        spacing: 2

        Repeater {
            id: entries
            model: root.window_state.licence_rows
            delegate: Column {
                id: entry
                objectName: "licence_entry_" + model.index
                required property var model
                readonly property Item row: licence_row
                width: rows.width
                Loader {
                    active: entry.model.heading !== ""
                    visible: active
                    width: entry.width
                    height: active ? 32 : 0
                    sourceComponent: SmallLabel {
                        leftPadding: 8
                        horizontalAlignment: Text.AlignLeft
                        verticalAlignment: Text.AlignBottom
                        text: entry.model.heading
                    }
                }
                LicenceRow {
                    id: licence_row
                    width: entry.width
                    entry_id: entry.model.id
                    entry_name: entry.model.name
                    licence: entry.model.licence
                    count: entry.model.count
                    selected: entry.model.id === root.window_state.selected_id
                    onClicked: id => root.window_state.select(id)
                    onActiveFocusChanged: root.entry_focused = activeFocus
                    // From inside the list Qt's Tab would go back before it: both go past the list.
                    Keys.onTabPressed: root.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onBacktabPressed: root.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                }
            }
        }

        Loader {
            objectName: "nothing_matches"
            active: root.window_state.licence_rows.count === 0
            visible: active
            width: rows.width
            sourceComponent: RegularLabel {
                horizontalAlignment: Text.AlignHCenter
                color: Theme.text_secondary
                text: "Nothing matches."
            }
        }
    }
}
