import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "ContactSheetView"
    when: windowShown
    visible: true
    width: 1400
    height: 800

    // Keys the view leaves unused travel on to its parent.
    Item {
        id: host
        width: test.width
        height: test.height
        property var passed_on: []
        Keys.onPressed: event => host.passed_on.push(event.key)
        TextInput { id: elsewhere; x: 1300; y: 780; width: 90; height: 16 }
    }

    Component {
        id: view_component
        ContactSheetView {}
    }

    Component {
        id: loaded_component
        Loader {
            anchors.fill: parent
            sourceComponent: ContactSheetView {}
        }
    }

    function make_view(width, height) {
        const view = createTemporaryObject(view_component, host, { width: width, height: height })
        verify(view)
        return view
    }
    function list_of(view) { return findChild(view, "grid_list") }
    // The list makes its rows when it is next laid out.
    function wait_for_rows(view, count) {
        const list = list_of(view)
        tryVerify(() => list.count === count && list.itemAtIndex(count - 1) !== null)
    }
    function grid_of(view) { return findChild(view, "grid_area") }
    // The grid starts below the toolbar, which a narrow view wraps onto more lines.
    function grid_top(view) { return grid_of(view).y }
    // A view whose grid is `grid_height` tall below its toolbar.
    function make_grid(width, grid_height) {
        const view = make_view(width, 600)
        view.height = grid_top(view) + grid_height
        return view
    }
    function one_cell_rows(count) {
        const rows = []
        for (let r = 0; r < count; ++r) rows.push([{ index: r, kind: 0, line1: "IMG_" + r + ".JPG" }])
        return rows
    }

    function init() {
        Fixture.record()
        BrowserState.thumbnail_size = 160
        BrowserState.loading = false
        BrowserState.empty_text = "No photos in this folder."
        Fixture.set_rows([])
        Fixture.key_answer = false
        BrowserState.cursor_position = -1
        host.passed_on = []
        Fixture.clear()
    }

    function test_columns_are_published_once_at_creation_data() {
        return [{ tag: "1051 px", width: 1051, columns: 5 },
                { tag: "1052 px", width: 1052, columns: 6 },
                { tag: "narrower than one cell", width: 120, columns: 1 },
                { tag: "no width", width: 0, columns: 1 }]
    }
    function test_columns_are_published_once_at_creation(data) {
        const view = make_view(data.width, 600)
        compare(view.columns, data.columns)
        compare(BrowserState.columns, data.columns)
        // The rows that the grid under the toolbar shows at a pitch of 242 (0 to 2 at 1052 px).
        const end = Math.ceil(grid_of(view).height / 242)
        compare(Fixture.calls, ["report_columns " + data.columns, "visible_rows_changed 0 " + end])
        compare(BrowserState.first_visible_row, 0)
        compare(BrowserState.end_visible_row, end)
    }

    function test_a_view_sized_by_its_loader_reports_once() {
        const frame = Qt.createQmlObject("import QtQuick; Item { width: 1052; height: 600 }", host)
        const loader = loaded_component.createObject(frame)
        tryVerify(() => loader.item && loader.item.created)
        compare(Fixture.calls, ["report_columns 6", "visible_rows_changed 0 3"])
        frame.destroy()
    }

    function test_only_changes_are_reported() {
        const view = make_view(1200, 600)  // the toolbar on one line throughout
        Fixture.clear()
        view.width = 1210      // still 6 columns
        view.height = 620      // still rows 0 to 2
        compare(Fixture.calls, [], "a resize keeping both values calls nothing")
        view.width = 1300
        compare(Fixture.calls, ["report_columns 7"])
        Fixture.clear()
        BrowserState.thumbnail_size = 200  // pitch 282: 572 px still show rows 0 to 2
        compare(Fixture.calls, ["report_columns 6"])
        compare(BrowserState.columns, 6)
        Fixture.clear()
        view.height = 1000
        compare(Fixture.calls, ["visible_rows_changed 0 4"])
    }

    function test_reveal_row_data() {
        return [{ tag: "already visible", from: 0, row: 1, to: 0 },
                { tag: "row 0 from further down", from: 968, row: 0, to: 0 },
                { tag: "above the view", from: 968, row: 2, to: 484 },
                { tag: "below the view: its bottom meets the bottom", from: 0, row: 5, to: 968 },
                { tag: "past the end: no further than the content", from: 0, row: 30, to: 4356 }]
    }
    function test_reveal_row(data) {
        Fixture.set_rows(one_cell_rows(20))
        const view = make_grid(400, 484)  // two rows of 242 fit
        const list = list_of(view)
        list.contentY = data.from
        BrowserState.scroll_row = data.row
        BrowserState.scroll_request += 1
        compare(list.contentY, data.to)
        compare(BrowserState.first_visible_row, Math.floor(data.to / 242))
        compare(BrowserState.end_visible_row, Math.ceil((484 + data.to) / 242))
    }

    function test_writing_the_same_scroll_request_does_nothing() {
        Fixture.set_rows(one_cell_rows(20))
        const view = make_grid(400, 484)
        BrowserState.scroll_row = 5
        BrowserState.scroll_request = BrowserState.scroll_request
        compare(list_of(view).contentY, 0)
    }

    // The row under the top of the view, or -1 with none drawn there.
    function row_at_top(list) {
        return list.indexAt(10, list.contentY + 10)
    }
    function test_each_tab_shows_its_rows_at_its_own_place() {
        Fixture.show_tab([1, 2], 0)
        Fixture.set_rows(one_cell_rows(50))
        const view = make_grid(400, 484)  // two rows of 242 fit
        const list = list_of(view)
        tryCompare(list, "count", 50)
        list.contentY = 40 * 242
        compare(row_at_top(list), 40)

        // As the controller switches: the active tab first, then the new tab's rows.
        Fixture.show_tab([1, 2], 1)
        Fixture.set_rows(one_cell_rows(9))
        tryCompare(view, "scrolled", 0)
        tryVerify(() => row_at_top(list) === 0, 5000, "the new tab's first rows are drawn")
        list.contentY = list.originY + 3 * 242

        Fixture.show_tab([1, 2], 0)
        Fixture.set_rows(one_cell_rows(50))
        tryCompare(view, "scrolled", 40 * 242)
        tryVerify(() => row_at_top(list) === 40, 5000, "the first tab comes back where it was")

        Fixture.show_tab([1, 2], 1)
        Fixture.set_rows(one_cell_rows(9))
        tryCompare(view, "scrolled", 3 * 242)
        tryVerify(() => row_at_top(list) === 3)

        // A tab whose rows are fewer when it comes back (filtered meanwhile) shows its last rows.
        Fixture.show_tab([1, 2], 0)
        Fixture.set_rows(one_cell_rows(12))
        tryCompare(view, "scrolled", 12 * 242 - 484)
        tryVerify(() => row_at_top(list) === 10)

        // Tabs opened or closed beside it keep the sheet where it is.
        list.contentY = list.originY + 5 * 242
        Fixture.show_tab([3, 1, 2], 1)
        wait(50)
        compare(view.scrolled, 5 * 242)
    }

    // A day's card scrolled to its end, then a tab of a few photos: the rows that go are all those the
    // view showed.
    function test_a_switch_from_the_end_of_a_large_sheet_draws_the_other_data() {
        return [{ tag: "fewer rows than the view holds", rows: 1 },
                { tag: "more rows than the view holds", rows: 9 }]
    }
    function test_a_switch_from_the_end_of_a_large_sheet_draws_the_other(data) {
        Fixture.show_tab([1, 2], 0)
        Fixture.set_rows(one_cell_rows(300))
        const view = make_grid(400, 484)  // two rows of 242 fit
        const list = list_of(view)
        tryCompare(list, "count", 300)
        list.contentY = list.originY + 298 * 242
        tryVerify(() => row_at_top(list) === 298, 5000, "the large sheet at its end")

        Fixture.show_tab([1, 2], 1)
        Fixture.set_rows(one_cell_rows(data.rows))
        tryVerify(() => row_at_top(list) === 0 && list.itemAtIndex(0) !== null, 5000, "the other sheet's first row drawn")

        Fixture.show_tab([1, 2], 0)
        Fixture.set_rows(one_cell_rows(300))
        tryVerify(() => row_at_top(list) === 298 && list.itemAtIndex(299) !== null, 5000,
                  "the large sheet back at its end")
    }

    function test_the_view_takes_the_keyboard_data() {
        return [{ tag: "when another tab is chosen", ask: () => { BrowserWindowState.active_tab += 1 } },
                { tag: "when the loupe is put away", ask: () => Fixture.ask_for_grid_focus() }]
    }
    function test_the_view_takes_the_keyboard(data) {
        elsewhere.forceActiveFocus()
        const view = make_view(800, 600)
        verify(grid_of(view).activeFocus, "when it is made")
        elsewhere.forceActiveFocus()
        data.ask()
        verify(grid_of(view).activeFocus)
    }

    function test_keys_become_command_words_data() {
        return [{ tag: "Backspace", key: Qt.Key_Backspace, modifiers: Qt.NoModifier, call: "delete false false" },
                { tag: "Delete", key: Qt.Key_Delete, modifiers: Qt.NoModifier, call: "delete false false" },
                { tag: "Ctrl+A", key: Qt.Key_A, modifiers: Qt.ControlModifier, call: "a true false" },
                { tag: "Ctrl+2", key: Qt.Key_2, modifiers: Qt.ControlModifier, call: "2 true false" },
                { tag: "Shift+Down", key: Qt.Key_Down, modifiers: Qt.ShiftModifier, call: "down false true" },
                { tag: "Return", key: Qt.Key_Return, modifiers: Qt.NoModifier, call: "enter false false" },
                { tag: "Escape", key: Qt.Key_Escape, modifiers: Qt.NoModifier, call: "escape false false" },
                { tag: "Space", key: Qt.Key_Space, modifiers: Qt.NoModifier, call: "space false false" },
                { tag: "Left", key: Qt.Key_Left, modifiers: Qt.NoModifier, call: "left false false" },
                { tag: "3", key: Qt.Key_3, modifiers: Qt.NoModifier, call: "3 false false" },
                { tag: "Alt+x: Alt is not passed", key: Qt.Key_X, modifiers: Qt.AltModifier, call: "x false false" }]
    }
    function test_keys_become_command_words(data) {
        const view = make_view(800, 600)
        view.focus_grid()
        verify(grid_of(view).activeFocus)
        for (const answer of [false, true]) {
            Fixture.key_answer = answer
            Fixture.clear()
            host.passed_on = []
            keyClick(data.key, data.modifiers)
            compare(Fixture.calls, ["key_pressed " + data.call])
            compare(host.passed_on.filter(key => key === data.key).length, answer ? 0 : 1,
                    "accepted only when the handler says true")
        }
    }

    function test_clicks_beside_cells_focus_the_grid_and_clear_the_selection_data() {
        // Row coordinates: cells at x 16-176 and 188-348, y 6-236; the row is 242 high.
        return [{ tag: "gap between cells", x: 182, y: 100 },
                { tag: "left margin", x: 8, y: 100 },
                { tag: "right of the last cell", x: 600, y: 100 },
                { tag: "strip above the cells", x: 100, y: 3 },
                { tag: "strip below the cells", x: 100, y: 239 },
                { tag: "background below the rows", x: 100, y: 400 }]
    }
    function test_clicks_beside_cells_focus_the_grid_and_clear_the_selection(data) {
        Fixture.set_rows([[{ index: 0 }, { index: 1 }]])
        const view = make_view(800, 600)
        wait_for_rows(view, 1)
        elsewhere.forceActiveFocus()
        Fixture.clear()
        mouseClick(view, data.x, grid_top(view) + data.y)
        verify(grid_of(view).activeFocus)
        compare(Fixture.calls, ["clear_selection"])
    }

    // Tab reaches the grid; while it has the keyboard its cursor cell shows a ring, or the sheet one
    // while there is no cursor, and nothing shows once the keyboard is elsewhere.
    function test_the_grid_is_a_tab_stop_that_shows_its_cursor() {
        const view = make_view(1000, 600)
        Fixture.set_rows([[{ index: 0, kind: 0 }, { index: 1, kind: 0 }]])
        wait_for_rows(view, 1)
        elsewhere.forceActiveFocus()
        let tabs = 0
        for (; tabs < 30 && !grid_of(view).activeFocus; ++tabs) keyClick(Qt.Key_Tab)
        verify(grid_of(view).activeFocus, "Tab reaches the grid")
        verify(list_of(view).activeFocus, "the list inside it takes the keyboard")
        const cells = findChild(list_of(view).itemAtIndex(0), "cells")
        verify(findChild(view, "SheetFocusRing").active, "with no cursor the sheet shows the focus")
        BrowserState.cursor_position = 1
        verify(!findChild(view, "SheetFocusRing").active)
        verify(!findChild(cells.children[0], "CursorRing").active)
        const ring = findChild(cells.children[1], "CursorRing")
        verify(ring.active, "the cursor cell shows the focus")
        verify(Qt.colorEqual(ring.item.border.color, Theme.accent))
        keyClick(Qt.Key_Tab)
        verify(!grid_of(view).activeFocus)
        verify(!ring.active, "the ring goes with the keyboard")
    }

    // The cursor's cell holds the sheet's focus, so that a move of the cursor moves the focus with it;
    // the sheet's keys still reach the handler, and Tab and Shift+Tab still leave the sheet.
    function test_the_cursor_cell_holds_the_focus() {
        Fixture.set_rows([[{ index: 0, kind: 0 }, { index: 1, kind: 0 }], [{ index: 2, kind: 0 }]])
        const view = make_view(400, 600)  // two cells a row
        wait_for_rows(view, 2)
        BrowserState.cursor_position = 1
        view.focus_grid()
        const first_row = findChild(list_of(view).itemAtIndex(0), "cells")
        const second_row = findChild(list_of(view).itemAtIndex(1), "cells")
        verify(first_row.children[1].activeFocus, "the cursor's cell")
        BrowserState.cursor_position = 2
        verify(second_row.children[0].activeFocus, "the focus follows the cursor into the next row")
        verify(!first_row.children[1].activeFocus)
        Fixture.clear()
        keyClick(Qt.Key_Right)
        compare(Fixture.calls, ["key_pressed right false false"], "keys from the cell reach the handler")
        for (const key of [Qt.Key_Tab, Qt.Key_Backtab]) {
            view.focus_grid()
            verify(second_row.children[0].activeFocus)
            keyClick(key)
            verify(!grid_of(view).activeFocus, "the key leaves the sheet: " + key)
        }
        BrowserState.cursor_position = -1
        view.focus_grid()
        verify(list_of(view).activeFocus, "with no cursor the list holds it")
    }

    // Keys that scroll rows under a pointer at rest bring no cell's hover actions; a move of the pointer does.
    function test_hover_actions_wait_for_the_pointer_after_keys() {
        const rows = []
        for (let r = 0; r < 40; ++r) rows.push([{ index: 2 * r, kind: 0 }, { index: 2 * r + 1, kind: 0 }])
        Fixture.set_rows(rows)
        const view = make_view(400, 600)
        const list = list_of(view)
        tryVerify(() => list.count === 40 && list.itemAtIndex(0) !== null)
        const cell_of = row => findChild(list.itemAtIndex(row), "cells").children[0]
        const hover_of = row => findChild(cell_of(row), "CellHoverActions")
        const over = grid_top(view) + 60
        mouseMove(view, 80, over)
        tryVerify(() => hover_of(0).active, 1000, "the pointer over a cell shows its hover actions")
        view.focus_grid()
        keyClick(Qt.Key_Down)
        verify(!hover_of(0).active, "a key in the sheet takes them away under a pointer at rest")
        list.contentY = list.originY + 3 * view.pitch  // rows scrolled by keys under the pointer
        tryVerify(() => list.itemAtIndex(3) !== null && cell_of(3).pointer_over, 1000, "the cell scrolled under it")
        verify(!hover_of(3).active, "a cell scrolled under a pointer at rest shows none")
        mouseMove(view, 84, over + 4)
        tryVerify(() => hover_of(3).active, 1000, "the pointer moved shows them again")
    }

    // One list serves every tab: the cell a switch leaves the keyboard on says the folder now shown after
    // its marks, until a key or a click acts in the sheet.
    function test_a_switch_is_heard_with_the_folder_shown() {
        Fixture.show_tab([1, 2], 0)
        Fixture.set_rows([[{ index: 0, kind: 0 }, { index: 1, kind: 0 }]])
        const view = make_view(400, 600)
        wait_for_rows(view, 1)
        BrowserState.cursor_position = 0
        view.focus_grid()
        const cell = at => findChild(list_of(view).itemAtIndex(0), "cells").children[at]
        compare(cell(0).Accessible.description, "No rating, no color label", "no folder before a switch")
        const switch_to = (tab, rows) => {
            Fixture.show_tab([1, 2], tab)
            Fixture.set_rows(rows)
            wait_for_rows(view, 1)
            tryCompare(view, "settling", false, 5000, "the cells made where the sheet is shown")
        }
        switch_to(1, [[{ index: 0, kind: 0 }]])
        verify(cell(0).activeFocus)
        compare([cell(0).Accessible.description, list_of(view).Accessible.description],
                ["No rating, no color label. Sheet 2", "Sheet 2"])
        keyClick(Qt.Key_Right)
        compare(cell(0).Accessible.description, "No rating, no color label", "a key: the marks alone")
        switch_to(0, [[{ index: 0, kind: 0 }, { index: 1, kind: 0 }]])
        compare(cell(1).Accessible.description, "No rating, no color label. Sheet 1")
        mouseClick(cell(1))
        compare(cell(1).Accessible.description, "No rating, no color label", "a click: the marks alone")
        keyClick(Qt.Key_Control)
        switch_to(1, [[{ index: 0, kind: 0 }]])
        keyClick(Qt.Key_Shift)
        compare(cell(0).Accessible.description, "No rating, no color label. Sheet 2", "a modifier acts on nothing")
    }

    function test_cell_clicks_never_clear_the_selection() {
        Fixture.set_rows([[{ index: 0 }, { index: 1 }]])
        const view = make_view(800, 600)
        wait_for_rows(view, 1)
        elsewhere.forceActiveFocus()
        Fixture.clear()
        mouseClick(view, 268, grid_top(view) + 100)
        verify(grid_of(view).activeFocus, "a cell click gives the grid the keys")
        compare(Fixture.calls, ["item_clicked 1 false false"])
    }

    function test_note_text_data() {
        return [{ tag: "loading an empty sheet", rows: 0, loading: true, note: "Loading…" },
                { tag: "empty", rows: 0, loading: false, note: "No photos in this folder." },
                { tag: "rows while loading", rows: 2, loading: true, note: "" },
                { tag: "rows", rows: 2, loading: false, note: "" }]
    }
    function test_note_text(data) {
        Fixture.set_rows(one_cell_rows(data.rows))
        BrowserState.loading = data.loading
        const view = make_view(800, 600)
        const note = findChild(view, "ContactSheetNote")
        compare(note.active, data.note !== "")
        if (data.note !== "") {
            compare(note.item.text, data.note)
            compare(note.item.x + note.x + note.item.width / 2, 400)
        }
        Fixture.set_rows(data.rows === 0 ? one_cell_rows(1) : [])
        tryCompare(note, "active", data.note === "", 1000, "the first row removes the note, the last brings it back")
    }

    function test_rows_follow_the_thumbnail_size() {
        Fixture.set_rows([[{ index: 0 }, { index: 1 }, { index: 2 }], [{ index: 3 }]])
        const view = make_view(800, 800)
        const list = list_of(view)
        wait_for_rows(view, 2)
        BrowserState.thumbnail_size = 200
        const second = list.itemAtIndex(1)
        tryCompare(second, "y", 282)
        compare(second.height, 282)
        const cells = findChild(second, "cells")
        compare(cells.children[0].x + cells.x, 16, "the short last row starts at the left too")
        const first_row = findChild(list.itemAtIndex(0), "cells")
        compare(first_row.children[2].x + first_row.x, 16 + 2 * 212)
        compare(first_row.children[2].width, 200)
        compare(first_row.children[2].height, 270)
    }

    function test_toolbar_reports_through_the_browser_state() {
        BrowserState.sort_options = ["Capture time", "Filename"]
        BrowserState.rating_filter_active = true
        const view = make_view(1300, 600)
        const toolbar = view.children[0]
        compare(toolbar.sort_options, ["Capture time", "Filename"])
        compare(toolbar.rating_filter_active, true)
        compare(toolbar.label_filter_active, false)
        Fixture.clear()
        toolbar.view_changed()
        toolbar.filter_any(false)
        toolbar.rating_option_toggled(3)
        toolbar.label_option_toggled(4)
        compare(Fixture.calls, ["view_options_changed", "filter_reset false", "rating_filter_toggled 3",
                                "label_filter_toggled 4"])
        BrowserState.rating_filter_active = false
        BrowserState.sort_options = []
    }
}
