import QtQuick
import QtQuick.Templates as T
import Reelwarden
import "../controls/key_text.js" as KeyText

// The contact sheet: the toolbar over a scrolling list of cell rows. What it shows comes from
// BrowserState and what the user does goes back through it; the view itself measures, scrolls and
// turns keys into command words.
Rectangle {
    id: root
    readonly property real thumbnail_size: BrowserState.thumbnail_size
    readonly property real pitch: thumbnail_size + 82
    readonly property int columns: Math.max(1, to_int(Math.floor((width - 32 + 12) / (thumbnail_size + 12))))
    readonly property real scrolled: list.contentY - list.originY
    readonly property int first_visible_row: Math.max(0, to_int(Math.floor(scrolled / pitch)))
    readonly property int end_visible_row: to_int(Math.ceil((grid_area.height + scrolled) / pitch))
    property bool created: false
    // The window's folder tabs have the keyboard (set by the window).
    property bool tabs_have_keyboard

    // Saturating conversion to int: NaN gives 0, values beyond the range its ends.
    function to_int(value: real): int {
        if (isNaN(value)) return 0
        return Math.max(-2147483648, Math.min(2147483647, value))
    }

    function publish_columns() {
        BrowserState.columns = columns
        BrowserState.report_columns(columns)
    }
    function sync_visible_rows() {
        BrowserState.first_visible_row = first_visible_row
        BrowserState.end_visible_row = end_visible_row
        BrowserState.visible_rows_changed(first_visible_row, end_visible_row)
    }

    // Brings BrowserState.scroll_row into sight with as little scrolling as possible, within the content.
    function reveal_row() {
        const top = BrowserState.scroll_row * pitch
        let target = scrolled
        if (scrolled > top)
            target = top
        else if (top + pitch > grid_area.height + scrolled)
            target = top + pitch - grid_area.height
        const last = Math.max(0, list.count * pitch - grid_area.height)
        list.contentY = Math.max(0, Math.min(target, last)) + list.originY
    }

    function command_word(key: int, text: string, control: bool): string {
        switch (key) {
        case Qt.Key_Left: return "left"
        case Qt.Key_Right: return "right"
        case Qt.Key_Up: return "up"
        case Qt.Key_Down: return "down"
        case Qt.Key_Return:
        case Qt.Key_Enter: return "enter"
        case Qt.Key_Escape: return "escape"
        case Qt.Key_Backspace:
        case Qt.Key_Delete: return "delete"
        case Qt.Key_Space: return "space"
        }
        return KeyText.typed(key, text, control)
    }

    function focus_grid() { grid_area.forceActiveFocus(Qt.MouseFocusReason) }
    // A press on a cell or beside the cells gives the sheet the keyboard.
    function pressed_in_sheet() {
        switched_to = ""
        focus_grid()
    }
    function background_clicked() {
        pressed_in_sheet()
        BrowserState.clear_selection()
    }

    color: Theme.backdrop

    // The contact sheet takes the keyboard when it opens, when a tab is chosen (but for one chosen in
    // the tab bar by its keys, which keeps the keyboard) and when the loupe is put away.
    Component.onCompleted: {
        publish_columns()
        sync_visible_rows()
        created = true
        shown_sheet = active_sheet()
        shown_folder = active_title()
        focus_grid()
        focus_heard = Window.window !== null && Window.window.active
    }
    // A sheet made before its window first has the keyboard (a folder opened at start) takes it when
    // nothing listening can hear it yet; once the window has the keyboard the sheet takes it anew, to
    // be heard.
    property bool focus_heard: false
    function announce_focus() {
        if (!list.activeFocus) return
        list.focus = false
        list.focus = true
    }
    Connections {
        target: root.Window.window
        enabled: !root.focus_heard
        function onActiveChanged() {
            if (!root.Window.window.active) return
            root.focus_heard = true
            Qt.callLater(root.announce_focus)
        }
    }
    onColumnsChanged: if (created) publish_columns()
    onFirst_visible_rowChanged: if (created) sync_visible_rows()
    onEnd_visible_rowChanged: if (created) sync_visible_rows()
    Connections {
        target: BrowserState
        function onScroll_requestChanged() { root.reveal_row() }
        function onGrid_focus_requested() { root.focus_grid() }
    }
    Connections {
        target: BrowserWindowState
        function onActive_tabChanged() {
            root.leave_sheet()
            if (!root.tabs_have_keyboard) root.focus_grid()
        }
    }

    // One view serves every tab: each tab's scroll position is kept while another is shown, and given
    // back, within its rows, once the controller has handed over the rows of the tab now shown.
    property var sheet_positions: ({})
    property int shown_sheet: -1
    function active_sheet(): int {
        const at = BrowserWindowState.active_tab
        const tabs = BrowserWindowState.tabs
        return at >= 0 && at < tabs.count ? tabs.get(at).sheet_id : -1
    }
    // The folder shown, which the sheet gives as its description: a switch of tabs is heard by its name.
    property string shown_folder
    function active_title(): string {
        const at = BrowserWindowState.active_tab
        const tabs = BrowserWindowState.tabs
        return at >= 0 && at < tabs.count ? tabs.get(at).title : ""
    }
    // The folder a switch has just shown, said by the cells with their marks until a key or a click acts
    // in the sheet: one list serves every tab, so the cell a switch leaves the keyboard on has no new
    // place in it that would tell the folder.
    property string switched_to
    function leave_sheet() {
        shown_folder = active_title()
        const next = active_sheet()
        if (next === shown_sheet) return
        switched_to = shown_folder
        const kept = {}
        for (let at = 0; at < BrowserWindowState.tabs.count; ++at) {
            const id = BrowserWindowState.tabs.get(at).sheet_id
            if (id === shown_sheet) kept[id] = scrolled
            else if (sheet_positions[id] !== undefined) kept[id] = sheet_positions[id]
        }
        sheet_positions = kept
        shown_sheet = next
        // Until the view stands at the kept place, its rows are empty: the rows of the tab now shown come
        // in place of these, and the cells of rows that the move then drops would each be made, announced
        // to a screen reader and taken back for nothing.
        settling = true
        // To the top while the rows it shows are still there: a view scrolled past all the rows that stay
        // would be left with none to draw.
        list.positionViewAtBeginning()
        Qt.callLater(show_sheet_position)
    }
    property bool settling: false

    // Whether the pointer has moved since the last key in the sheet. Rows that keys scroll under a pointer at
    // rest show no hover parts: the cell under it changes with every row, and its buttons would come and go,
    // each an object announced to a screen reader and dropped again.
    property bool pointer_moved: true
    function show_sheet_position() {
        const position = sheet_positions[shown_sheet] ?? 0
        const last = Math.max(0, list.count * pitch - grid_area.height)
        list.contentY = Math.max(0, Math.min(position, last)) + list.originY
        settling = false
    }

    // A control that goes away with the keyboard (a toolbar button disabled by its own press) hands
    // it to the sheet.
    KeyScopeKeeper { scope: grid_area }

    BrowserToolbar {
        id: toolbar
        width: root.width
        sort_options: BrowserState.sort_options
        type_counts: BrowserState.kind_counts
        rating_filter_active: BrowserState.rating_filter_active
        rating_filter_selected: BrowserState.rating_filter_states
        rating_filter_label: BrowserState.rating_filter_caption
        label_filter_active: BrowserState.label_filter_active
        label_filter_selected: BrowserState.label_filter_states
        label_filter_label: BrowserState.label_filter_caption
        onView_changed: BrowserState.view_options_changed()
        onFilter_any: rating => BrowserState.filter_reset(rating)
        onRating_option_toggled: index => BrowserState.rating_filter_toggled(index)
        onLabel_option_toggled: index => BrowserState.label_filter_toggled(index)
    }

    // A Tab stop: the list inside takes the keyboard, and keys it leaves come to the handler here.
    FocusScope {
        id: grid_area
        objectName: "grid_area"
        y: toolbar.height
        width: root.width
        height: Math.max(root.height - toolbar.height, 50)
        activeFocusOnTab: true
        Keys.onPressed: event => {
            const control = (event.modifiers & Qt.ControlModifier) !== 0
            const shift = (event.modifiers & Qt.ShiftModifier) !== 0
            const word = root.command_word(event.key, event.text, control)
            if (word !== "") {
                root.switched_to = ""
                root.pointer_moved = false
            }
            event.accepted = word !== "" && BrowserState.key_pressed(word, control, shift)
        }

        // Scrolled content brings hover events too, at the place the pointer rests: only a new place is a move,
        // and coming back after leaving the sheet is one wherever it comes back to.
        HoverHandler {
            property point rested: Qt.point(NaN, NaN)
            onHoveredChanged: if (!hovered) rested = Qt.point(NaN, NaN)
            onPointChanged: {
                const at = point.scenePosition
                if (at.x !== rested.x || at.y !== rested.y) root.pointer_moved = true
                rested = at
            }
        }

        ListView {
            id: list
            objectName: "grid_list"
            anchors.fill: parent
            clip: true
            model: BrowserState.rows
            boundsBehavior: Flickable.StopAtBounds
            focus: true
            keyNavigationEnabled: false
            // No row of its own takes the focus: the cursor's cell holds it.
            currentIndex: -1
            Accessible.role: Accessible.Table
            Accessible.name: "Contact sheet"
            Accessible.description: root.shown_folder
            // The sheet's size as a screen reader reads it, with only the cells in view made: full rows
            // over the last, which may hold fewer cells.
            function accessible_row_count(): int { return BrowserState.rows.count }
            function accessible_column_count(): int {
                return BrowserState.rows.count === 0 ? 0 : BrowserState.rows.get(0).cells.count
            }
            function accessible_cell_at(row, column) {
                const shown = itemAtIndex(row)
                return shown ? shown.cell_at(column) : null
            }
            T.ScrollBar.vertical: ScrollBar {}
            // The background beneath the last row, as part of the content: the list itself takes
            // the presses that land on it.
            footer: MouseArea {
                width: list.width
                height: Math.max(0, list.height - list.count * root.pitch)
                onClicked: root.background_clicked()
            }
            delegate: ContactSheetRow {
                width: list.width
                thumbnail_size: root.thumbnail_size
                cells: root.settling ? null : model.cells
                cursor_position: grid_area.activeFocus ? BrowserState.cursor_position : -1
                cursor_item: BrowserState.cursor_position
                switched_to: root.switched_to
                hover_shown: root.pointer_moved
                onBackground_clicked: root.background_clicked()
                onCell_pressed: root.pressed_in_sheet()
            }
        }

        Loader {
            objectName: "ContactSheetNote"
            active: list.count === 0
            visible: active
            anchors.centerIn: parent
            sourceComponent: ContactSheetNote {}
        }

        // With no cell under the keyboard yet, the sheet itself shows that it has the focus.
        Loader {
            objectName: "SheetFocusRing"
            active: grid_area.activeFocus && BrowserState.cursor_position < 0
            visible: active
            sourceComponent: FocusRing { target: grid_area; margin: -2 }
        }
    }
}
