import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "BrowserWindow"
    when: windowShown
    visible: true
    width: 100
    height: 100

    property var win: null

    Component {
        id: window_component
        BrowserWindow {}
    }

    function initTestCase() {
        Fixture.record()
        win = window_component.createObject(null)
        win.show()
        win.requestActivate()
        tryVerify(() => win.active)
        waitForRendering(win.contentItem)
    }
    function cleanupTestCase() { win.destroy() }

    function init() {
        for (let i = 0; i < win.menuBar.count; ++i) win.menuBar.menuAt(i).close()
        StylePalette.set_color_scheme(2)
        win.width = 1520
        win.height = 900
        Fixture.set_tabs([])
        Fixture.set_favorites([])
        BrowserWindowState.active_tab = -1
        BrowserWindowState.banner_text = ""
        BrowserWindowState.favorites_sort = 0
        BrowserState.selected_count = 0
        BrowserState.current_is_photo = false
        BrowserState.filter_mode = 0
        BrowserState.filter_all_checked = true
        BrowserState.filter_selected_checked = false
        BrowserState.filter_unselected_checked = false
        UploadsPanelState.bar_visible = false
        UploadsPanelState.notice_visible = false
        mouseMove(win.contentItem, 1000, 880)
        Fixture.clear()
    }

    function tabs(count, tint) {
        let rows = []
        for (let i = 0; i < count; ++i)
            rows.push({ path: "/srv/card " + i, title: "Card " + i, sheet_id: i + 1, tint: tint === undefined ? 0 : tint })
        return rows
    }
    function named(name) { return findChild(win.contentItem, name) }
    function menu(title) {
        for (let i = 0; i < win.menuBar.count; ++i)
            if (win.menuBar.menuAt(i).title === title) return win.menuBar.menuAt(i)
        return null
    }
    function entry(menu_title, text) {
        const m = menu(menu_title)
        for (let i = 0; i < m.count; ++i)
            if (m.itemAt(i).text === text) return m.itemAt(i)
        return null
    }
    // Opens the entry's menu and clicks the entry, as a user would.
    function choose(menu_title, text) {
        const m = menu(menu_title)
        m.open()
        tryVerify(() => m.opened)
        const item = entry(menu_title, text)
        mouseClick(item)
        tryVerify(() => !m.visible)
    }
    function tab(index) {
        const list = named("tab_list")
        list.forceLayout()
        return list.itemAtIndex(index)
    }
    // The window's requests, without the contact sheet's reports.
    function requests() { return Fixture.calls.filter(call => !call.startsWith("report_columns")) }

    // Menus
    function test_menu_tree() {
        const expected = [["File", 6], ["Edit", 4], ["Image", 2], ["Audio-Video", 1], ["View", 5], ["Tools", 1],
                          ["Window", 1], ["Help", 1]]
        compare(win.menuBar.count, expected.length)
        for (let i = 0; i < expected.length; ++i) {
            compare(win.menuBar.menuAt(i).title, expected[i][0])
            compare(win.menuBar.menuAt(i).count, expected[i][1], expected[i][0])
        }
        verify(win.menuBar.height >= 40)
        compare(win.contentItem.y, win.menuBar.height, "the content starts below the menu row")
    }

    readonly property var entries: [
        ["File", "Ingest…"], ["File", "Open Folder…"], ["File", "Close Tab"], ["File", "Quit"],
        ["Edit", "Select All"], ["Edit", "Deselect All"], ["Edit", "Delete…"],
        ["Image", "Rotate Left"], ["Image", "Rotate Right"], ["Audio-Video", "Export Metadata for Resolve…"],
        ["View", "Show All"], ["View", "Show Selected"], ["View", "Show Unselected"], ["View", "Thumbnail Text…"],
        ["Tools", "Options…"], ["Window", "Show Cloud Backup"], ["Help", "About Reelwarden"]]

    function test_enabled_entries_data() {
        // 1: enabled. Columns as `entries`.
        const always = [1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1]
        return [
            { tag: "no folder", active: -1, selected: 0, photo: false, enabled: always },
            { tag: "no folder, stale selection and photo", active: -1, selected: 3, photo: true, enabled: always },
            { tag: "folder, nothing selected, video", active: 0, selected: 0, photo: false,
              enabled: [1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1] },
            { tag: "folder, selection, video", active: 0, selected: 2, photo: false,
              enabled: [1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1] },
            { tag: "folder, nothing selected, photo", active: 1, selected: 0, photo: true,
              enabled: [1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1] },
            { tag: "folder, selection, photo", active: 1, selected: 1, photo: true,
              enabled: [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1] },
        ]
    }
    function test_enabled_entries(data) {
        Fixture.set_tabs(tabs(data.active + 1))
        BrowserWindowState.active_tab = data.active
        BrowserState.selected_count = data.selected
        BrowserState.current_is_photo = data.photo
        for (let i = 0; i < entries.length; ++i) {
            const item = entry(entries[i][0], entries[i][1])
            verify(item !== null, entries[i][1])
            compare(item.enabled, data.enabled[i] === 1, entries[i][0] + " › " + entries[i][1])
        }
    }

    function test_disabled_entry_cannot_be_chosen() {
        const m = menu("File")
        m.open()
        tryVerify(() => m.opened)
        mouseClick(entry("File", "Close Tab"))
        compare(Fixture.calls, [])
        m.close()
        Fixture.set_tabs(tabs(3))
        BrowserWindowState.active_tab = 2
        choose("File", "Close Tab")
        choose("Edit", "Deselect All")
        choose("View", "Thumbnail Text…")
        choose("Tools", "Options…")
        choose("Help", "About Reelwarden")
        choose("File", "Quit")
        compare(requests(), ["close_tab 2", "select_all false", "open_preferences 5", "open_preferences -1",
                                "show_about", "quit"])
    }

    function test_show_selected_twice_keeps_one_choice() {
        Fixture.set_tabs(tabs(1))
        BrowserWindowState.active_tab = 0
        choose("View", "Show Selected")
        choose("View", "Show Selected")
        compare(requests(), ["filter_changed 1", "filter_changed 1"])
        compare(BrowserState.filter_mode, 1)
        compare([BrowserState.filter_all_checked, BrowserState.filter_selected_checked,
                 BrowserState.filter_unselected_checked], [false, true, false])
        compare([entry("View", "Show All").chosen, entry("View", "Show Selected").chosen,
                 entry("View", "Show Unselected").chosen], [false, true, false])
        // The controller's change reaches the menu.
        BrowserState.filter_selected_checked = false
        BrowserState.filter_unselected_checked = true
        compare([entry("View", "Show Selected").chosen, entry("View", "Show Unselected").chosen], [false, true])
        choose("View", "Show All")
        compare([BrowserState.filter_all_checked, BrowserState.filter_selected_checked,
                 BrowserState.filter_unselected_checked], [true, false, false])
        compare(requests()[2], "filter_changed 0")
    }

    function test_shortcuts_act_with_no_folder_open() {
        compare(BrowserWindowState.active_tab, -1)
        Fixture.key(win, "Ctrl+I")
        Fixture.key(win, "Ctrl+O")
        Fixture.key(win, "Ctrl+,")
        compare(Fixture.calls, ["ingest", "open_folder", "open_preferences -1"])
        compare(entry("File", "Ingest…").shortcut_text, "Ctrl+I")
    }

    function test_window_entry_follows_the_bar() {
        verify(entry("Window", "Show Cloud Backup") !== null)
        UploadsPanelState.bar_visible = true
        verify(entry("Window", "Hide Cloud Backup") !== null)
        choose("Window", "Hide Cloud Backup")
        compare(Fixture.calls, ["toggle_panel"])
        UploadsPanelState.bar_visible = false
        verify(entry("Window", "Show Cloud Backup") !== null)
    }

    // What took the keyboard, in order, while `steps` ran.
    property var focus_trail: []
    Connections {
        target: test.win
        function onActiveFocusItemChanged() { test.focus_trail.push(test.win.activeFocusItem) }
    }
    function focused_text() { return win.activeFocusItem ? win.activeFocusItem.text : undefined }
    function grid() { return named("grid_area") }
    function encloses(outer, inner) {
        for (let it = inner; it; it = it.parent)
            if (it === outer) return true
        return false
    }
    function holds_keyboard(item) { return encloses(item, win.activeFocusItem) }

    function test_menu_keys_go_round_and_between_menus() {
        Fixture.set_tabs(tabs(1))
        BrowserWindowState.active_tab = 0
        grid().forceActiveFocus()
        Fixture.key(win, "F10")
        tryVerify(() => menu("File").opened)
        compare(focused_text(), "Ingest…")
        Fixture.key(win, "Up")
        compare(focused_text(), "Quit", "Up on the first entry goes round to the last")
        verify(menu("File").visible)
        Fixture.key(win, "Up")
        compare(focused_text(), "Close Tab", "past the separator")
        Fixture.key(win, "Down")
        Fixture.key(win, "Down")
        compare(focused_text(), "Ingest…", "Down on the last entry goes round to the first")

        focus_trail = []
        Fixture.key(win, "Right")
        tryVerify(() => menu("Edit").opened && !menu("File").visible)
        compare(focused_text(), "Select All")
        Fixture.key(win, "Left")
        tryVerify(() => menu("File").opened && !menu("Edit").visible)
        compare(focused_text(), "Ingest…")
        Fixture.key(win, "Left")
        tryVerify(() => menu("Help").opened && !menu("File").visible)
        compare(focused_text(), "About Reelwarden", "Left from the first menu goes round to the last")
        compare(focus_trail.filter(item => item.text !== undefined).map(item => item.text),
                ["Select All", "Ingest…", "About Reelwarden"], "the keyboard passes from entry to entry")
        compare(focus_trail.filter(item => encloses(win.contentItem, item)), [],
                "and never back to the window between the menus")

        Fixture.key(win, "Escape")
        tryVerify(() => !menu("Help").visible)
        verify(holds_keyboard(grid()), "Escape gives the keyboard back to the contact sheet")
    }

    function test_escape_gives_the_keyboard_back_where_it_was() {
        Fixture.set_tabs(tabs(1))
        BrowserWindowState.active_tab = 0
        const sort = findChild(named("side_bar"), "sort_dropdown")
        sort.forceActiveFocus(Qt.TabFocusReason)
        Fixture.key(win, "F10")
        tryVerify(() => menu("File").opened)
        Fixture.key(win, "Right")
        tryVerify(() => menu("Edit").opened)
        Fixture.key(win, "Escape")
        tryVerify(() => !menu("Edit").visible)
        verify(holds_keyboard(sort), "back on the favourites' sort drop-down: " + win.activeFocusItem)
    }

    function test_menu_with_nothing_to_choose_keeps_the_keys() {
        Fixture.set_tabs(tabs(1))
        BrowserWindowState.active_tab = 0
        BrowserState.current_is_photo = false
        grid().forceActiveFocus()
        Fixture.key(win, "F10")
        tryVerify(() => menu("File").opened)
        Fixture.key(win, "Right")
        Fixture.key(win, "Right")
        tryVerify(() => menu("Image").opened)
        for (const key of ["Up", "Down"]) {
            Fixture.key(win, key)
            verify(menu("Image").visible, key + " leaves the menu open")
        }
        Fixture.key(win, "Right")
        tryVerify(() => menu("Audio-Video").opened && !menu("Image").visible)
        compare(focused_text(), "Export Metadata for Resolve…")
        Fixture.key(win, "Escape")
        tryVerify(() => !menu("Audio-Video").visible)
        verify(holds_keyboard(grid()))
    }

    function test_a_menu_opened_by_the_pointer_takes_the_arrows() {
        Fixture.set_tabs(tabs(1))
        BrowserWindowState.active_tab = 0
        grid().forceActiveFocus()
        mouseClick(win.menuBar.itemAt(0))
        tryVerify(() => menu("File").opened)
        compare(focused_text(), undefined, "no entry is highlighted for the pointer")
        Fixture.key(win, "Up")
        compare(focused_text(), "Quit")
        Fixture.key(win, "Escape")
        tryVerify(() => !menu("File").visible)
        mouseClick(win.menuBar.itemAt(0))
        tryVerify(() => menu("File").opened)
        Fixture.key(win, "Down")
        compare(focused_text(), "Ingest…")
        Fixture.key(win, "Escape")
        tryVerify(() => !menu("File").visible)
        mouseMove(win.contentItem, 1000, 880)
    }

    // A second press on the open menu's title (assistive technology's Press, as a click does) closes
    // the menu, and the bar hands the title the keyboard.
    function test_a_title_pressed_closed_gives_the_keyboard_back() {
        Fixture.set_tabs(tabs(1))
        BrowserWindowState.active_tab = 0
        grid().forceActiveFocus()
        const title = win.menuBar.itemAt(0)
        title.clicked()
        tryVerify(() => menu("File").opened)
        compare(focused_text(), "Ingest…")
        title.clicked()
        tryVerify(() => !menu("File").visible)
        tryVerify(() => holds_keyboard(grid()), 1000, "the keyboard is back on the contact sheet, not on 'File'")
        Fixture.key(win, "F10")
        tryVerify(() => menu("File").opened)
        compare(focused_text(), "Ingest…")
        Fixture.key(win, "Escape")
        tryVerify(() => !menu("File").visible)
    }

    // Layout
    function test_empty_state_and_contact_sheet_area_swap() {
        const empty = named("empty_state")
        const area = named("contact_sheet_area")
        verify(empty.item !== null)
        compare(area.item, null)
        const columns = () => Fixture.calls.filter(call => call.startsWith("report_columns")).length
        let view = null
        for (const count of [1, 2, 1]) {
            Fixture.set_tabs(tabs(count))
            compare(empty.item, null, count + " tabs")
            verify(area.item !== null, count + " tabs")
            if (view === null) view = area.item
            compare(area.item, view, "the same view while tabs stay open")
        }
        compare(columns(), 1, "the view was made once")
        compare(view.y, 0)
        compare(area.y, 48)
        compare(area.width, 1520 - 240)
        Fixture.set_tabs([])
        verify(empty.item !== null)
        compare(area.item, null)
        compare(empty.item.children[0].children[0].text, "No project open")
        Fixture.set_tabs(tabs(1))
        compare(columns(), 2, "a fresh area reports its columns again")
    }

    function test_banner_wraps_and_pushes_the_main_row_down() {
        win.width = 800
        tryCompare(win.contentItem, "width", 800)
        const row = named("main_row")
        const banner = named("banner")
        compare(row.y, 0)
        compare(banner.item, null)
        BrowserWindowState.banner_text = "Metadata unavailable: ExifTool was not found. " .repeat(6)
        verify(banner.item !== null)
        const text = banner.item.children[0]
        verify(text.lineCount > 1, "the notice wraps")
        compare(banner.height, text.implicitHeight + 16)
        compare(row.y, banner.height)
        compare(row.height, win.contentItem.height - banner.height - 24)
        const narrow = banner.height
        win.width = 1520
        tryVerify(() => banner.height < narrow, 1000, "a wider window needs fewer lines")
        BrowserWindowState.banner_text = ""
        compare(banner.item, null)
        compare(row.y, 0)
        compare(row.height, win.contentItem.height - 24)
    }

    function test_smallest_window_keeps_the_side_bar() {
        compare([win.minimumWidth, win.minimumHeight], [800, 500])
        win.width = 800
        win.height = 500
        tryCompare(named("main_column"), "width", 560)
        tryCompare(win.contentItem, "height", 500 - win.menuBar.height)
        compare(named("side_bar").width, 240)
        compare(named("main_column").width, 560)
        compare(named("tab_strip").height, 48)
        const status = named("status_row")
        compare(status.height, 24)
        compare(status.y + 24, win.contentItem.height)
        compare(named("main_row").height, win.contentItem.height - 24)
        compare(status.text, "No project open")
        const slot = named("cloud_bar_slot")
        compare([slot.x, slot.y, slot.width], [560 - 380, 48, 380])
    }

    // Tabs
    function test_tab_tints_data() {
        const rgb = { 1: "BE6F72", 2: "B68F50", 3: "4D876B", 4: "357C78", 5: "6C94C9", 6: "8C6CA8" }
        let rows = []
        for (const scheme of [2, 1]) {
            const alpha = scheme === 2 ? "24" : "38"
            for (const tint of [1, 2, 3, 4, 5, 6, 0, 7])
                rows.push({ tag: (scheme === 2 ? "light " : "dark ") + tint, scheme: scheme, tint: tint,
                            fill: rgb[tint] ? "#" + alpha + rgb[tint] : "#00000000",
                            active_fill: scheme === 2 ? "#FFFFFF" : "#242426",
                            hover_fill: scheme === 2 ? "#F0F0F0" : "#444446" })
        }
        return rows
    }
    function test_tab_tints(data) {
        StylePalette.set_color_scheme(data.scheme)
        Fixture.set_tabs(tabs(2, data.tint))
        BrowserWindowState.active_tab = 0
        const active = tab(0)
        const other = tab(1)
        verify(Qt.colorEqual(other.color, data.fill), "inactive " + other.color)
        verify(Qt.colorEqual(active.color, data.active_fill), "the active tab is never filled with its tint")
        const underline = findChild(active, "underline")
        compare(underline.active, data.tint > 0, "the underline")
        compare(findChild(other, "underline").active, false)
        if (data.tint >= 1 && data.tint <= 6)
            verify(Qt.colorEqual(underline.item.color, Qt.rgba(other.color.r, other.color.g, other.color.b, 0.9)))
        mouseMove(other, 20, 16)
        verify(Qt.colorEqual(other.color, data.hover_fill), "hover beats the tint")
        mouseMove(active, 20, 16)
        verify(Qt.colorEqual(active.color, data.active_fill), "active beats hover")
    }

    function test_close_button_closes_without_selecting() {
        Fixture.set_tabs(tabs(2))
        BrowserWindowState.active_tab = 0
        const other = tab(1)
        mouseClick(findChild(other, "close_button"))
        compare(requests(), ["close_tab 1"])
        mouseClick(other, 20, 16)
        compare(requests(), ["close_tab 1", "select_tab 1"])
    }

    function test_info_button_opens_one_popup() {
        Fixture.set_tabs(tabs(2))
        BrowserWindowState.active_tab = 1
        const item = tab(1)
        const info = findChild(item, "info_button")
        mouseClick(info)
        tryVerify(() => item.menu_open)
        const first = item.menu_popup
        mouseClick(info)
        tryVerify(() => item.menu_open)
        verify(item.menu_popup !== first, "a fresh popup")
        verify(!first || !first.opened, "the first one is closed")
        item.close_menu()
    }

    function test_tabs_are_one_tab_bar_for_the_keyboard() {
        Fixture.set_tabs(tabs(3))
        BrowserWindowState.active_tab = 1
        const list = named("tab_list")
        compare(list.Accessible.role, Accessible.PageTabList)
        for (let i = 0; i < 3; ++i) {
            const item = tab(i)
            compare(item.Accessible.role, Accessible.PageTab)
            compare(item.Accessible.name, "Card " + i)
            compare(item.Accessible.selected, i === 1)
            compare(findChild(item, "info_button").Accessible.name, "Folder info Card " + i)
            compare(findChild(item, "close_button").Accessible.name, "Close Card " + i)
            compare([item.activeFocusOnTab, findChild(item, "info_button").activeFocusOnTab,
                     findChild(item, "close_button").activeFocusOnTab], [i === 1, i === 1, i === 1],
                    "only the active tab and its buttons are Tab stops")
        }
        // Tab from the active tab: its two buttons, then on past the bar.
        let stop = tab(1).nextItemInFocusChain(true)
        compare(stop, findChild(tab(1), "info_button"))
        stop = stop.nextItemInFocusChain(true)
        compare(stop, findChild(tab(1), "close_button"))
        verify(!encloses(list, stop.nextItemInFocusChain(true)), "one stop for the bar")

        tab(1).forceActiveFocus(Qt.TabFocusReason)
        for (const [key, chosen] of [["Right", 2], ["Left", 0], ["End", 2], ["Home", 0]]) {
            Fixture.clear()
            Fixture.key(win, key)
            compare(requests(), ["select_tab " + chosen], key)
        }
        BrowserWindowState.active_tab = 2
        compare(win.activeFocusItem, tab(2), "the keyboard goes with the tab chosen by its keys")
        Fixture.clear()
        Fixture.key(win, "Right")
        compare(requests(), [], "Right on the last tab stays")
        verify(!holds_keyboard(grid()))
        Fixture.key(win, "Tab")
        compare(win.activeFocusItem, findChild(tab(2), "info_button"))
        Fixture.key(win, "Right")
        compare(requests(), [], "a button's keys are its own")
        compare(win.activeFocusItem, findChild(tab(2), "info_button"), "and the keyboard stays on it")

        BrowserWindowState.active_tab = 0
        tab(0).forceActiveFocus(Qt.TabFocusReason)
        Fixture.key(win, "Tab")
        for (const key of ["Right", "Left", "End"]) {
            Fixture.clear()
            Fixture.key(win, key)
            compare([win.activeFocusItem, requests()], [findChild(tab(0), "info_button"), []],
                    key + " on a tab's button moves the keyboard to no tab that is not shown")
        }
    }

    function test_space_return_and_escape_on_a_tab_go_to_its_sheet_data() {
        return [{ tag: "Space", key: "Space" }, { tag: "Return", key: "Return" }, { tag: "Enter", key: "Enter" },
                { tag: "Escape", key: "Escape" }]
    }
    function test_space_return_and_escape_on_a_tab_go_to_its_sheet(data) {
        Fixture.set_tabs(tabs(3))
        BrowserWindowState.active_tab = 1
        tab(1).forceActiveFocus(Qt.TabFocusReason)
        Fixture.clear()
        Fixture.key(win, data.key)
        verify(holds_keyboard(grid()), "the contact sheet has the keyboard")
        compare(requests(), [], "the tab shown stays")
    }

    function test_ctrl_page_keys_go_round_the_tabs_from_anywhere() {
        Fixture.set_tabs(tabs(3))
        BrowserWindowState.active_tab = 2
        grid().forceActiveFocus()
        for (const [key, chosen] of [["Ctrl+PgDown", 0], ["Ctrl+PgUp", 1], ["Ctrl+Tab", 0], ["Ctrl+Shift+Tab", 1]]) {
            Fixture.clear()
            Fixture.key(win, key)
            compare(requests(), ["select_tab " + chosen], key)
        }
        BrowserWindowState.active_tab = 0
        verify(holds_keyboard(grid()), "a tab chosen from the contact sheet gives it the keyboard")
        tab(0).forceActiveFocus(Qt.TabFocusReason)
        Fixture.clear()
        Fixture.key(win, "Ctrl+PgDown")
        compare(requests(), ["select_tab 1"])
        BrowserWindowState.active_tab = 1
        compare(win.activeFocusItem, tab(1), "and one chosen from the tab bar keeps it there")
        Fixture.set_tabs(tabs(1))
        BrowserWindowState.active_tab = 0
        Fixture.clear()
        Fixture.key(win, "Ctrl+PgDown")
        compare(requests(), [], "one tab: nothing to go to")
    }

    function test_many_tabs_stay_reachable_data() {
        return [{ tag: "without chip", chip: false }, { tag: "with chip", chip: true }]
    }
    function test_many_tabs_stay_reachable(data) {
        UploadsPanelState.notice_visible = data.chip
        const list = named("tab_list")
        const chip = named("cloud_chip")
        Fixture.set_tabs(tabs(20))
        BrowserWindowState.active_tab = 19
        tryVerify(() => tab(19) !== null && tab(19).mapToItem(list, 0, 0).x + tab(19).width <= list.width - list.rightMargin)
        const last = tab(19)
        const right = last.mapToItem(named("tab_strip"), last.width, 0).x
        if (data.chip) verify(right <= chip.x, "the last tab ends before the chip")
        verify(last.mapToItem(list, 0, 0).x >= 0)
        mouseClick(findChild(last, "close_button"))
        compare(requests(), ["close_tab 19"])
        BrowserWindowState.active_tab = 0
        tryVerify(() => tab(0) !== null && tab(0).mapToItem(list, 0, 0).x >= 0)
        mouseClick(findChild(tab(0), "close_button"))
        compare(requests(), ["close_tab 19", "close_tab 0"])
    }

    // Side bar
    function test_thirtieth_favourite_can_be_opened_and_removed() {
        win.height = 500
        tryCompare(win.contentItem, "height", 500 - win.menuBar.height)
        let paths = []
        for (let i = 0; i < 30; ++i) paths.push("/srv/favourites/folder " + String(i).padStart(2, "0"))
        Fixture.set_favorites(paths)
        const list = findChild(named("side_bar"), "favorite_list")
        const status = named("status_row")
        verify(list.clip)
        const bottom = list.mapToItem(win.contentItem, 0, list.height).y
        verify(bottom <= status.y, "the rows end above the status row")
        list.forceLayout()
        verify(list.contentHeight > list.height, "more rows than room")
        for (let i = 0; i < 40 && !list.atYEnd; ++i) {
            mouseWheel(list, 100, list.height / 2, 0, -120)
            wait(20)
        }
        tryVerify(() => !list.moving)
        list.forceLayout()
        const last = list.itemAtIndex(29)
        verify(last !== null)
        const top = last.mapToItem(list, 0, 0).y
        verify(top >= 0 && top + last.height <= list.height, "the 30th row is in view: " + top)
        mouseMove(last, 100, 14)
        mouseClick(last, 100, 14)
        mouseClick(last, 202, 14)
        compare(Fixture.calls, ["open_favorite 29", "remove_favorite 29"])
    }

    function test_sort_pick_is_stored_then_reported() {
        const sort = findChild(named("side_bar"), "sort_dropdown") 
        verify(sort !== null)
        compare(sort.current_value, "↑ Name")
        BrowserWindowState.favorites_sort = 1
        compare(sort.current_value, "↓ Name", "a restored order reaches the drop-down")
        sort.selected(0)
        compare(BrowserWindowState.favorites_sort, 0)
        compare(Fixture.calls, ["report_favorites_sort 0"])
        compare(sort.current_value, "↑ Name")
    }

    function test_add_button_follows_the_active_tab() {
        const add = findChild(named("side_bar"), "add_favorite")
        verify(!add.enabled)
        Fixture.set_tabs(tabs(1))
        BrowserWindowState.active_tab = 0
        verify(add.enabled)
        mouseClick(add)
        compare(requests(), ["add_favorite"])
    }

    // Closing
    function test_close_request_takes_the_quit_path() {
        Fixture.close(win)
        compare(Fixture.calls, ["quit"])
        verify(win.visible, "the window stays until the quit path ends the program")
    }
}
