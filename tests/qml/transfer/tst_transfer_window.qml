import QtQuick
import QtTest
import Reelwarden

// The transfer window's parts over its state: which exist in which state, the column widths, the
// status marks, the tab badge, the Files table's header and scrolling, the status cell's bar, the empty
// log and the alert's icon.
TestCase {
    id: test
    name: "TransferWindow"
    when: windowShown
    visible: true
    width: 1000
    height: 800

    Component { id: state_component; TransferWindowState {} }
    Component { id: view_component; TransferView { width: 1000; height: 800 } }
    Component { id: indicator_component; StatusIndicator { width: 200; height: 56 } }
    Component { id: tab_component; TransferTab { label: "Log"; count_text: "12" } }
    Component { id: cell_component; DestinationStatusCell {} }
    Component { id: alert_component; TransferAlert { width: 1000; title: "Shuttle B is full." } }
    Component { id: files_component; FilesTable { width: 1000; height: 401 } }
    Component { id: log_component; LogTable { width: 1000; height: 400 } }
    Component {
        id: stub_component
        QtObject {
            property int current_file_index: -1
            property var file_rows: ListModel {}
            property var destination_cards: ListModel {
                ListElement { name: "Shuttle A"; role: "Primary" }
                ListElement { name: "Shuttle B"; role: "Backup" }
            }
            property var cloud_cards: ListModel { ListElement { name: "B2"; role: "Backup" } }
            property var log_rows: ListModel {}
        }
    }

    function find(root, name) {
        if (root.objectName === name) return root
        const children = root.children || []
        for (let i = 0; i < children.length; ++i) {
            const found = find(children[i], name)
            if (found) return found
        }
        return null
    }
    function part(root, name) {
        const found = find(root, name)
        verify(found !== null, "no part " + name)
        return found
    }
    // The state is the view's child, so it goes after the view's bindings.
    function view_with(values) {
        const view = createTemporaryObject(view_component, test)
        const model = state_component.createObject(view)
        for (const key in values) model[key] = values[key]
        view.window_state = model
        return view
    }
    readonly property var loaders: ["SourceCardPicture", "SourceDrivePicture", "SourceFolderPicture", "SourceStatusSpinner",
        "SourceStatusIcon", "MediaCountRow", "RemainingNote", "CurrentFileCard", "FileProgressLine", "WriteNote",
        "OutcomeLine", "OutcomeNote", "TransferAlert", "FilesTable", "LogTable", "CancelButton", "CloseButton",
        "TryAgainButton", "EjectButton", "OpenSheetsButton"]

    function test_parts_by_state_data() {
        return [
            {tag: "fresh", values: {},
             present: ["SourceDrivePicture", "SourceStatusSpinner", "CurrentFileCard", "FileProgressLine", "FilesTable",
                       "CancelButton"]},
            {tag: "running with a lost backup",
             values: {source_kind: SourceKind.MemoryCard, media_counts: [3, 1, 0], write_note: "Shuttle B is offline. Writing to Shuttle A only.",
                      alert_title: "Shuttle B is full.", alert_kind: Tone.Warning, selected_tab: 1, cancelling: true},
             present: ["SourceCardPicture", "SourceStatusSpinner", "MediaCountRow", "RemainingNote", "CurrentFileCard",
                       "FileProgressLine", "WriteNote", "TransferAlert", "LogTable", "CancelButton"]},
            {tag: "ended with every button",
             values: {source_kind: SourceKind.Folder, source_state: Tone.Success, phase: TransferPhase.Ended, finished: true, can_retry: true, eject_text: "Eject CARD",
                      can_open_sheets: true, write_note: "left from the run", outcome_title: "Transfer complete"},
             present: ["SourceFolderPicture", "SourceStatusIcon", "OutcomeLine", "OutcomeNote", "FilesTable",
                       "CloseButton", "TryAgainButton", "EjectButton", "OpenSheetsButton"]},
            {tag: "ended, Close alone", values: {phase: TransferPhase.Ended, finished: true, source_state: Tone.Warning},
             present: ["SourceDrivePicture", "SourceStatusIcon", "OutcomeLine", "OutcomeNote", "FilesTable", "CloseButton"]},
            {tag: "values out of range", values: {source_kind: 5, phase: 2, selected_tab: 3, media_counts: [1, 2, 3, 4],
                                                  alert_text: "no title"},
             present: ["SourceStatusSpinner", "CancelButton"]},
        ]
    }
    function test_parts_by_state(data) {
        const view = view_with(data.values)
        for (const name of loaders)
            compare(part(view, name).active, data.present.indexOf(name) >= 0, name)
    }

    function test_buttons_follow_the_state() {
        const view = view_with({cancelling: true})
        const cancel = part(view, "CancelButton").item
        compare(cancel.text, "Cancelling…")
        compare(cancel.enabled, false)
        view.window_state.cancelling = false
        compare(cancel.text, "Cancel")
        compare(cancel.enabled, true)
        view.window_state.finished = true
        view.window_state.can_retry = true
        compare(part(view, "TryAgainButton").item.enabled, false)
        view.window_state.retry_enabled = true
        compare(part(view, "TryAgainButton").item.enabled, true)
        view.window_state.eject_text = "Eject A001"
        compare(part(view, "EjectButton").item.text, "Eject A001")
    }

    function test_columns_at_1000_px() {
        const view = view_with({})
        compare(part(view, "source_column").width, 300)
        compare(part(view, "middle_column").width, 398)
        compare(part(view, "destinations_column").width, 300)
        compare(part(view, "destinations_column").x, 700)
        view.width = 2000
        compare(part(view, "source_column").width, 600)
        compare(part(view, "middle_column").width, 798)
    }

    function test_tabs_switch_the_table() {
        const view = view_with({log_problem_count: 2})
        mouseClick(part(view, "log_tab"))
        compare(view.window_state.selected_tab, 1)
        verify(part(view, "LogTable").active)
        verify(part(part(view, "log_tab"), "TransferTabBadge").visible)
        verify(!part(part(view, "files_tab"), "TransferTabBadge").visible)
        mouseClick(part(view, "files_tab"))
        compare(view.window_state.selected_tab, 0)
        verify(part(view, "FilesTable").active)
    }

    function test_status_indicator_by_kind_data() {
        return [
            {tag: "busy", kind: Tone.Busy, spinner: true},
            {tag: "success", kind: Tone.Success, icon: "circled-check", colour: Theme.success},
            {tag: "warning", kind: Tone.Warning, icon: "warning", colour: Theme.warning},
            {tag: "error", kind: Tone.Error, icon: "circled-cross", colour: Theme.danger},
            {tag: "paused", kind: Tone.Idle, icon: "clock", colour: Theme.text_secondary},
            {tag: "beyond", kind: 7, icon: "clock", colour: Theme.accent},
        ]
    }
    function test_status_indicator_by_kind(data) {
        const indicator = createTemporaryObject(indicator_component, test, {kind: data.kind, text: "Verified"})
        compare(part(indicator, "StatusSpinner").active, data.spinner === true)
        compare(part(indicator, "StatusIcon").active, data.spinner !== true)
        if (data.spinner) return
        const icon = part(indicator, "StatusIcon").item
        compare(icon.source, data.icon)
        compare(String(icon.color), String(data.colour))
        compare(String(indicator.label.color), String(data.colour))
        compare(part(indicator, "StatusIcon").y, 20)  // centred in 56 px
        compare(indicator.label.x, 24)
    }

    function test_status_indicator_at_the_end() {
        const indicator = createTemporaryObject(indicator_component, test, {kind: Tone.Success, text: "Done", alignment: Qt.AlignRight})
        const text_width = Math.ceil(indicator.label.implicitWidth)
        compare(part(indicator, "StatusIcon").mapToItem(indicator, 0, 0).x, 200 - text_width - 24)
    }

    SignalSpy { id: tab_clicks; signalName: "clicked" }
    // The Files and Log switches are Tab stops: Space and Return switch, other keys go on to the window.
    function test_tab_takes_the_keyboard() {
        const tab = createTemporaryObject(tab_component, test)
        tab_clicks.clear()
        tab_clicks.target = tab
        verify(tab.activeFocusOnTab)
        tab.forceActiveFocus(Qt.TabFocusReason)
        verify(tab.activeFocus)
        keyClick(Qt.Key_Space)
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Down)
        compare(tab_clicks.count, 2)
    }

    function test_tab_badge_width() {
        const tab = createTemporaryObject(tab_component, test)
        const label = tab.children[0].children[0]
        const count = part(tab, "TransferTabCount")
        compare(tab.implicitWidth, 8 + Math.ceil(label.implicitWidth) + 12 + Math.ceil(count.implicitWidth))
        tab.problem_count = 3
        const badge = part(tab, "TransferTabBadge")
        verify(badge.visible)
        verify(!count.visible)
        compare(badge.width, 20)
        compare(badge.radius, 10)
        tab.problem_count = 123456
        const number = badge.children[0]
        compare(badge.width, Math.ceil(number.implicitWidth) + 8)
        compare(tab.implicitWidth, 8 + Math.ceil(label.implicitWidth) + 12 + badge.width)
        tab.problem_count = 0
        verify(count.visible)
    }

    function test_files_header_columns() {
        const stub = createTemporaryObject(stub_component, test)
        const table = createTemporaryObject(files_component, test, {window_state: stub, width: 1400})
        compare(part(table, "title_name").x, 0)
        compare(part(table, "title_type").x, 380)
        compare(part(table, "title_size").x, 500)
        compare(part(table, "title_gap").x, 590)
        const first = part(table, "destination_title")
        compare(first.x, 622)
        compare(first.width, (1352 - 622) / 3)
        compare(part(table, "cloud_title").x, 622 + 2 * (1352 - 622) / 3)
    }

    // A destination column keeps the room of a file in progress: "Uploading 100%" after its spinner whole,
    // not run into the next column. Rows that need more than the list's width scroll across, the header
    // with them; in a wide window they share its width.
    function test_files_columns_keep_their_least_width_data() {
        return [{tag: "three destinations at 1000 px", width: 1000, across: true},
                {tag: "three destinations at 1400 px", width: 1400, across: false}]
    }
    function test_files_columns_keep_their_least_width(data) {
        const stub = createTemporaryObject(stub_component, test)
        stub.file_rows.append({name: "C0001.MP4", size: "1 GB", kind: 1, statuses: [
            {text: "Verifying 100%", progress: 1, state: CellState.InProgress},
            {text: "Copying 100%", progress: 1, state: CellState.InProgress},
            {text: "Uploading 100%", progress: 1, state: CellState.InProgress}]})
        const table = createTemporaryObject(files_component, test, {window_state: stub, width: data.width})
        const list = table.list
        const cells = []
        const row = list.itemAtIndex(0)
        for (let i = 0; i < row.children.length; ++i)
            if (row.children[i].text_width !== undefined) cells.push(row.children[i])
        compare(cells.length, 3)
        for (const cell of cells) verify(cell.width >= cell.text_width + 40, `${cell.text} has ${cell.width} px`)
        compare(list.width, data.width - 48)
        compare(part(table, "files_across_bar").visible, data.across)
        compare(list.contentWidth > list.width, data.across)
        compare(part(table, "files_down_bar").visible, false, "one row fits")
        if (!data.across) return
        list.contentX = 40
        compare(part(table, "files_header").x, -40, "the header scrolls with the rows")
    }

    // More rows than fit: the vertical bar shows, the program's own scroll bar, and follows the list. The
    // list takes the keyboard on its current row, which its keys move, the list scrolling only as far as
    // the row needs to show.
    function test_files_list_moves_its_current_row_by_keys() {
        const stub = createTemporaryObject(stub_component, test)
        for (let i = 0; i < 150; ++i) stub.file_rows.append({name: "C" + i, size: "1 MB", kind: 1, statuses: []})
        const table = createTemporaryObject(files_component, test, {window_state: stub, width: 1400})
        const list = table.list
        const bar = part(table, "files_down_bar")
        verify(bar.visible)
        compare(bar.Accessible.role, Accessible.ScrollBar)
        compare(bar.position, 0)
        fuzzyCompare(bar.size, list.height / (150 * 36), 1e-6)
        verify(!part(table, "files_across_bar").visible)
        verify(list.activeFocusOnTab)
        verify(list.accessible_item_count === undefined, "only the rows made are told, not every file")
        const ring = part(table, "RowFocusRing")
        verify(!ring.active, "no mark while the keyboard is elsewhere")
        list.forceActiveFocus(Qt.TabFocusReason)
        verify(list.itemAtIndex(0).activeFocus, "the first row has the keyboard")
        verify(ring.active, "the row with the keyboard is marked")
        const steps = [[Qt.Key_Down, 1, 0], [Qt.Key_Down, 2, 0], [Qt.Key_Up, 1, 0], [Qt.Key_PageDown, 11, 12 * 36 - 360],
                       [Qt.Key_End, 149, 150 * 36 - 360], [Qt.Key_Down, 149, 150 * 36 - 360],
                       [Qt.Key_PageUp, 139, 139 * 36], [Qt.Key_Home, 0, 0], [Qt.Key_Up, 0, 0], [Qt.Key_Right, 0, 0]]
        for (const [key, row, offset] of steps) {
            keyClick(key)
            compare(list.currentIndex, row, "the current row after key " + key)
            verify(list.currentItem.activeFocus, "the current row has the keyboard after key " + key)
            fuzzyCompare(list.contentY, offset, 1e-6, "the list's offset after key " + key)
        }
        keyClick(Qt.Key_End)
        fuzzyCompare(bar.position + bar.size, 1, 1e-6)
        verify(list.itemAtIndex(149) !== null, "the last row is made once in view")
        compare(ring.y, list.currentItem.y - list.contentY + 4, "the mark goes with the row")
    }

    // While the keyboard is elsewhere the current row is one in view, so Tab lands on a row that shows; the
    // row is read with its type, size and each destination's state after the destination's title.
    function test_files_list_takes_the_keyboard_on_a_row_in_view() {
        const stub = createTemporaryObject(stub_component, test)
        for (let i = 0; i < 100; ++i)
            stub.file_rows.append({name: "C" + i, size: "1 MB", kind: 1, statuses: [
                {text: "Verified", progress: 1, state: CellState.Done}, {text: "Copying 50%", progress: 0.5, state: CellState.InProgress},
                {text: "Waiting", progress: 0, state: CellState.Waiting}]})
        const table = createTemporaryObject(files_component, test, {window_state: stub, width: 1400})
        const list = table.list
        compare(list.currentIndex, 0)
        list.contentY = 20 * 36 + 10
        compare(list.currentIndex, 21, "the first row wholly in view")
        list.contentY = 22 * 36
        compare(list.currentIndex, 22)
        list.contentY = 20 * 36
        compare(list.currentIndex, 22, "a current row in view stays")
        list.forceActiveFocus(Qt.TabFocusReason)
        const row = list.currentItem
        verify(row.activeFocus)
        compare(row.Accessible.role, Accessible.ListItem)
        compare(row.Accessible.name, "C22")
        compare(row.Accessible.description,
                "Video, 1 MB, Primary · Shuttle A: Verified, Backup · Shuttle B: Copying 50%, Backup · B2: Waiting")
        list.contentY = 60 * 36
        compare(list.currentIndex, 22, "scrolled while it holds the keyboard, the row keeps it")
    }

    // The keyboard goes with the tab shown, from the other tab or from the table that goes away; held
    // elsewhere, it stays there.
    function test_keyboard_goes_with_the_tab_shown() {
        const view = view_with({})
        const files_tab = part(view, "files_tab"), log_tab = part(view, "log_tab")
        files_tab.forceActiveFocus(Qt.TabFocusReason)
        view.window_state.selected_tab = 1
        verify(log_tab.activeFocus, "the Log chosen for the user takes the keyboard from the Files tab")
        part(view, "log_list").forceActiveFocus(Qt.TabFocusReason)
        view.window_state.selected_tab = 0
        verify(files_tab.activeFocus, "from the Log list, which goes, to the Files tab")
        part(view, "files_list").forceActiveFocus(Qt.TabFocusReason)
        view.window_state.selected_tab = 1
        verify(log_tab.activeFocus, "from a row of the Files list to the Log tab")
        const cancel = part(view, "CancelButton").item
        cancel.forceActiveFocus(Qt.TabFocusReason)
        view.window_state.selected_tab = 0
        verify(cancel.activeFocus, "the keyboard on Cancel stays there")
    }

    // A current file out of view comes a third of the list's height down, the list never scrolled before its
    // first row or past its last; one wholly in view, its bottom on the list's edge too, moves nothing.
    function test_current_file_scrolls_into_view_data() {
        return [{ tag: "ten rows", height: 401, list: 360, rows: 100,
                  steps: [[5, 0], [9, 0], [20, 600], [99, 3240], [20, 600], [5, 60], [-1, 60], [10, 60], [11, 276]] },
                { tag: "between rows", height: 420, list: 379, rows: 100,
                  steps: [[5, 0], [9, 0], [10, 360 - 379 / 3], [99, 3600 - 379]] },
                { tag: "the least height", height: 60, list: 50, rows: 100, steps: [[0, 0], [1, 36 - 50 / 3], [99, 3564 - 50 / 3]] },
                { tag: "fewer rows than fit", height: 401, list: 360, rows: 3, steps: [[2, 0], [1, 0]] },
                { tag: "more rows than the model", height: 401, list: 360, rows: 5, steps: [[12, 0]] }]
    }
    function test_current_file_scrolls_into_view(data) {
        const stub = createTemporaryObject(stub_component, test)
        for (let i = 0; i < data.rows; ++i) stub.file_rows.append({name: "C" + i, size: "1 MB", kind: 1, statuses: []})
        stub.current_file_index = 50
        const table = createTemporaryObject(files_component, test, {window_state: stub, height: data.height})
        const list = table.list
        compare(list.height, data.list)
        compare(list.contentY, 0)  // nothing on creation
        for (const [file, offset] of data.steps) {
            stub.current_file_index = file
            tryVerify(() => Math.abs(list.contentY - offset) < 1e-9, 2000,
                      "current file " + file + ": the list at " + offset + ", not " + list.contentY)
        }
    }

    // A run of thousands of files a second: the view follows it at a pace of its own, not a move for each
    // file, and the rows it shows are those it made before, told what they now show.
    function test_current_file_followed_at_a_pace_by_the_rows_made() {
        const stub = createTemporaryObject(stub_component, test)
        for (let i = 0; i < 2000; ++i) stub.file_rows.append({name: "C" + i, size: "1 MB", kind: 1, statuses: []})
        const table = createTemporaryObject(files_component, test, {window_state: stub})
        const list = table.list
        stub.current_file_index = 0
        waitForItemPolished(list)
        const made = Array.from(list.contentItem.children)
        let moves = 0
        const counted = () => ++moves
        list.contentYChanged.connect(counted)
        for (let file = 1; file < 2000; ++file) stub.current_file_index = file
        verify(moves <= 1, "the view moved " + moves + " times for 2,000 files")
        tryVerify(() => list.itemAtIndex(1999) !== null && list.itemAtIndex(1999).visible, 2000,
                  "the view comes to the last file")
        list.contentYChanged.disconnect(counted)
        verify(moves <= 2, "the view moved " + moves + " times for 2,000 files")
        const in_view = child => child.visible && child.name !== undefined && child.y + child.height > list.contentY
                                 && child.y < list.contentY + list.height
        const shown = Array.from(list.contentItem.children).filter(in_view)
        verify(shown.length > 0)
        for (const row of shown)
            verify(made.indexOf(row) >= 0, "the row of " + row.name + " was made for another file before")
        compare(list.itemAtIndex(1999).Accessible.name, "C1999")
    }

    function test_status_cell_bar_share_data() {
        return [{tag: "100 spare", spare: 100, bar: 50}, {tag: "300 spare", spare: 300, bar: 120},
                {tag: "too narrow", spare: -20, bar: 0}]
    }
    function test_status_cell_bar_share(data) {
        const cell = createTemporaryObject(cell_component, test, {text: "Copying 40%", progress: 0.4, state_code: CellState.InProgress})
        cell.width = Math.ceil(cell.text_width) + 40 + data.spare
        compare(part(cell, "CellBar").width, data.bar)
        verify(part(cell, "CellSpinner").active)
        cell.state_code = CellState.Done
        verify(!part(cell, "CellBar").active)
        compare(part(cell, "CellIcon").item.source, "tick")
    }

    // The Log list shows its bars while its rows do not fit, across only when narrower than its columns; its
    // keys move its current line, which has the keyboard.
    function test_log_list_scroll_bars_data() {
        return [{tag: "wide", width: 1000, across: false}, {tag: "narrower than its columns", width: 400, across: true}]
    }
    function test_log_list_scroll_bars(data) {
        const stub = createTemporaryObject(stub_component, test)
        const table = createTemporaryObject(log_component, test, {window_state: stub, width: data.width})
        const list = part(table, "log_list")
        verify(!part(table, "log_down_bar").visible, "nothing to scroll")
        for (let i = 0; i < 40; ++i)
            stub.log_rows.append({path: "", message: "line " + i, where: "Primary", state: Tone.Warning, severity: "Warning", time: "10:00:00"})
        list.forceLayout()
        verify(part(table, "log_down_bar").visible)
        compare(part(table, "log_down_bar").Accessible.role, Accessible.ScrollBar)
        compare(part(table, "log_across_bar").visible, data.across)
        compare(list.itemAtIndex(0).width, Math.max(data.width - 48, 440 + Math.ceil(part(table, "title_message").implicitWidth)))
        verify(list.accessible_item_count === undefined, "only the lines made are told, not every line")
        list.forceActiveFocus(Qt.TabFocusReason)
        const first = list.currentItem
        verify(first.activeFocus, "the first line has the keyboard")
        compare(first.Accessible.role, Accessible.ListItem)
        compare(first.Accessible.name, "line 0")
        compare(first.Accessible.description, "Warning, Primary, 10:00:00")
        keyClick(Qt.Key_PageDown)
        verify(list.currentIndex > 1, "Page Down goes a view's height of lines on")
        verify(list.currentItem.activeFocus)
        keyClick(Qt.Key_End)
        compare(list.currentIndex, 39)
        verify(list.currentItem.activeFocus)
        fuzzyCompare(list.contentY, list.originY + list.contentHeight - list.height, 1)
        if (data.across) {
            keyClick(Qt.Key_Right)
            compare(list.contentX, 40)
        }
    }

    function test_empty_log_says_so() {
        const stub = createTemporaryObject(stub_component, test)
        const table = createTemporaryObject(log_component, test, {window_state: stub})
        const note = part(table, "LogEmptyNote")
        verify(note.active)
        compare(note.item.text, "Nothing to report.")
        stub.log_rows.append({path: "A.MP4", message: "gone", where: "Source", state: Tone.Error, severity: "Fatal", time: "10:00:00"})
        verify(!note.active)
    }

    function test_alert_icon_by_kind_data() {
        return [{tag: "success", kind: Tone.Success, icon: "circled-check"},
                {tag: "warning", kind: Tone.Warning, icon: "warning"},
                {tag: "error", kind: Tone.Error, icon: "circled-cross"}, {tag: "busy", kind: Tone.Busy, icon: "warning"},
                {tag: "idle", kind: Tone.Idle, icon: "warning"}]
    }
    function test_alert_icon_by_kind(data) {
        const alert = createTemporaryObject(alert_component, test, {kind: data.kind})
        compare(part(alert, "alert_icon").source, data.icon)
        compare(String(part(alert, "alert_icon").color), String(StateColors.state_color(data.kind)))
    }

    // Shown again for the next run, the window opens with the keyboard on its first control, also when the
    // control that had it when the window hid (Close) is gone with the run that ended; that control is the
    // tab shown.
    function test_shown_again_opens_on_its_first_control() {
        const shown = createTemporaryObject(Qt.createComponent("qrc:/Reelwarden/ui/transfer/TransferWindow.qml"), null)
        const model = state_component.createObject(shown, {phase: TransferPhase.Ended, finished: true})
        shown.window_state = model
        shown.visible = true
        const named = () => shown.activeFocusItem ? shown.activeFocusItem.Accessible.name : ""
        shown.requestActivate()
        tryCompare(shown, "active", true)
        tryVerify(() => named() === "Files", 1000, "the first run opens on the Files tab")
        for (let i = 0; i < 8 && named() !== "Close"; ++i) keyClick(Qt.Key_Tab)
        compare(named(), "Close")
        shown.visible = false
        model.finished = false
        model.phase = TransferPhase.Running
        shown.visible = true
        shown.requestActivate()
        tryCompare(shown, "active", true)
        tryVerify(() => named() === "Files", 1000, "the next run opens on the Files tab, not on " + shown.activeFocusItem)
        model.phase = TransferPhase.Ended
        model.finished = true
        for (let i = 0; i < 8 && named() !== "Close"; ++i) keyClick(Qt.Key_Tab)
        compare(named(), "Close")
        shown.visible = false
        model.finished = false
        model.phase = TransferPhase.Running
        model.selected_tab = 1
        shown.visible = true
        shown.requestActivate()
        tryVerify(() => named() === "Log", 1000, "a run whose Log is shown opens on the Log tab")
    }
    // Shown again with the keyboard left on the list of a tab that stays, the window opens on the tab it
    // shows, the Files or the Log, not on a row of a run that has ended. The list bears the tab's name, so
    // the tab is told by what it is.
    function test_shown_again_opens_on_the_tab_shown_from_its_list_data() {
        return [{tag: "the Files", tab: 0, list: "files_list", name: "Files", tab_part: "files_tab"},
                {tag: "the Log", tab: 1, list: "log_list", name: "Log", tab_part: "log_tab"}]
    }
    function test_shown_again_opens_on_the_tab_shown_from_its_list(data) {
        const shown = createTemporaryObject(Qt.createComponent("qrc:/Reelwarden/ui/transfer/TransferWindow.qml"), null)
        const model = state_component.createObject(shown, {phase: TransferPhase.Ended, finished: true})
        model.selected_tab = data.tab
        shown.window_state = model
        shown.visible = true
        shown.requestActivate()
        tryCompare(shown, "active", true)
        const named = () => shown.activeFocusItem ? shown.activeFocusItem.Accessible.name : ""
        const on_the_tab = () => shown.activeFocusItem === part(shown.contentItem, data.tab_part)
        tryVerify(on_the_tab, 1000, "the first run opens on its tab")
        const list = part(shown.contentItem, data.list)
        list.forceActiveFocus(Qt.TabFocusReason)
        verify(list.activeFocus)
        shown.visible = false
        model.finished = false
        model.phase = TransferPhase.Running
        shown.visible = true
        shown.requestActivate()
        tryCompare(shown, "active", true)
        tryVerify(on_the_tab, 1000, "the next run opens on its tab, not on " + shown.activeFocusItem)
        // A run started in the window left open, the keyboard in the list of the run before.
        model.phase = TransferPhase.Ended
        model.finished = true
        part(shown.contentItem, data.list).forceActiveFocus(Qt.TabFocusReason)
        verify(part(shown.contentItem, data.list).activeFocus)
        model.finished = false
        model.phase = TransferPhase.Running
        tryVerify(on_the_tab, 1000, "a run in the open window starts on its tab, not on " + shown.activeFocusItem)
        compare(named(), data.name)
    }
}
