import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "SideBar"
    when: windowShown
    visible: true
    width: 800
    height: 500

    ListModel {
        id: favourites
        ListElement { name: "A001 card"; path: "/media/A001" }
        ListElement { name: "A long favourite name that cannot fit in the row at all"; path: "/srv/long" }
        ListElement { name: ""; path: "/srv/unnamed" }
    }

    Item {
        id: host
        property bool can_add: true
        property var events: []
        property int sort_seen: -1
        property int sort: 0
        FavoritesPanel {
            id: panel
            height: 480
            favorites: favourites
            add_enabled: host.can_add
            sort_index: host.sort
            onAdd_clicked: host.events.push("add")
            onOpen_favorite: index => host.events.push("open " + index)
            onRemove_favorite: index => host.events.push("remove " + index)
            onSort_chosen: index => { host.events.push("sort"); host.sort_seen = index; host.sort = index }
        }

        property bool tab_active: true
        property int tab_label: 5
        FolderTab {
            id: tab
            x: 300; y: 8; width: 240
            title: "A001 card"; path: "/media/A001/a/very/long/path/without/any/spaces/" + "x".repeat(120)
            active: host.tab_active; color_label: host.tab_label
            onClicked: host.events.push("tab")
            onClose_clicked: host.events.push("close")
            onReveal_clicked: host.events.push("reveal")
        }
    }

    function rows() {
        let found = []
        const list = findChild(panel, "favorite_list")
        list.forceLayout()
        for (let i = 0; i < list.count; ++i) found.push(list.itemAtIndex(i))
        return found
    }

    function init() {
        mouseMove(test, 790, 490)
        StylePalette.set_color_scheme(2)
        host.can_add = true
        host.events = []
        host.sort = 0
        host.tab_active = true
        host.tab_label = 5
    }
    function cleanup() { keyClick(Qt.Key_Escape) }

    // Favourites panel and rows
    function test_rows_are_placed_below_the_sort_line() {
        const list = rows()
        compare(list.length, 3)
        compare(list[0].width, 216)
        compare(list[0].height, 28)
        compare(list[1].y - list[0].y, 36)
        compare(panel.width, 240)
        const separator = panel.children[1]
        compare(separator.x, 239)
        compare(separator.width, 1)
        compare(separator.height, 480)
    }

    function test_row_click_opens_and_cross_removes() {
        const row = rows()[1]
        mouseMove(row, 100, 14)
        mouseClick(row, 100, 14)
        compare(host.events, ["open 1"])
        mouseMove(row, 200, 14)
        mouseClick(row, 202, 14)
        compare(host.events, ["open 1", "remove 1"], "the cross does not also open")
        mouseClick(rows()[2], 100, 14)
        compare(host.events, ["open 1", "remove 1", "open 2"], "an unnamed favourite still opens")
    }

    function test_cross_appears_under_the_pointer_and_name_shrinks() {
        const row = rows()[1]
        const name = row.children[2]
        compare(name.x, 32)
        compare(name.width, 180)
        compare(row.children[3].active, false)
        mouseMove(row, 100, 14)
        compare(row.children[3].active, true)
        compare(name.width, 152)
        verify(name.truncated, "a long name is elided")
        verify(Qt.colorEqual(row.color, "#F0F0F0"))
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(row.color, "#444446"))
        mouseMove(test, 790, 490)
        compare(row.children[3].active, false)
        verify(Qt.colorEqual(row.color, "#00000000"))
    }

    function test_add_button() {
        const add = panel.children[0].children[0].children[1]
        mouseMove(add, 12, 12)
        verify(Qt.colorEqual(add.color, "#F0F0F0"))
        mouseClick(add)
        compare(host.events, ["add"])
        host.can_add = false
        verify(Qt.colorEqual(add.color, "#00000000"), "no hover look while it cannot add")
        verify(Qt.colorEqual(add.children[0].color, "#A5A5AA"))
        mouseClick(add)
        compare(host.events, ["add"])
    }

    function test_sort_choice_goes_to_the_host_which_stores_it() {
        const dropdown = panel.children[0].children[1].children[1]
        compare(dropdown.current_value, "↑ Name")
        mouseClick(dropdown, 60, 16)
        const list = findChild(dropdown, "list")
        tryVerify(() => list.opened)
        mouseClick(list.contentItem.children[1], 40, 14)
        compare(host.events, ["sort"])
        compare(host.sort_seen, 1)
        compare(dropdown.current_value, "↓ Name")
        host.sort = 0
        compare(dropdown.current_value, "↑ Name", "the host's order reaches the drop-down")
    }

    function test_panel_colours() {
        verify(Qt.colorEqual(panel.color, "#ECECEC"))
        verify(Qt.colorEqual(grabImage(panel).pixel(239, 200), "#D1D1D1"))
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(panel.color, "#202022"))
        verify(Qt.colorEqual(grabImage(panel).pixel(239, 200), "#38383A"))
    }

    // Folder tab
    function test_tab_background_data() {
        return [
            { tag: "active light", active: true, label: 5, hover: false, scheme: 2, fill: "#FFFFFF" },
            { tag: "active dark", active: true, label: 0, hover: false, scheme: 1, fill: "#242426" },
            { tag: "inactive unlabelled", active: false, label: 0, hover: false, scheme: 2, fill: "#00000000" },
            { tag: "inactive label 1", active: false, label: 1, hover: false, scheme: 2, fill: "#24BE6F72" },
            { tag: "inactive label 6 dark", active: false, label: 6, hover: false, scheme: 1, fill: "#388C6CA8" },
            { tag: "inactive label 9", active: false, label: 9, hover: false, scheme: 2, fill: "#00000000" },
            { tag: "inactive hovered", active: false, label: 3, hover: true, scheme: 2, fill: "#F0F0F0" }
        ]
    }
    function test_tab_background(data) {
        StylePalette.set_color_scheme(data.scheme)
        host.tab_active = data.active
        host.tab_label = data.label
        if (data.hover) mouseMove(tab, 100, 16)
        verify(Qt.colorEqual(tab.color, data.fill), `${tab.color}`)
        compare(tab.border.width, data.active ? 1 : 0)
    }

    function test_label_bar_only_on_the_active_labelled_tab() {
        const bar = tab.children[5]
        compare(bar.active, true)
        compare(bar.y, 30)
        compare(bar.item.width, 240)
        compare(bar.item.height, 2)
        verify(Qt.colorEqual(bar.item.color, Qt.rgba(0x6C / 255, 0x94 / 255, 0xC9 / 255, 0.9)))
        host.tab_active = false
        compare(bar.active, false)
        host.tab_active = true
        host.tab_label = 0
        compare(bar.active, false)
    }

    function test_tab_geometry() {
        compare(tab.height, 32)
        const title = tab.children[2]
        compare(title.x, 36)
        compare(title.width, 240 - 100)
        compare(title.font.weight, 600)
        compare(tab.children[3].x, 240 - 56)
        compare(tab.children[4].x, 240 - 28)
        compare(tab.implicitWidth, Math.ceil(title.implicitWidth) + 100, "a whole number of pixels")
    }

    function test_tab_buttons_reach_host() {
        mouseClick(tab, 60, 16)
        mouseClick(tab.children[4], 10, 10)
        compare(host.events, ["tab", "close"])
    }

    function test_folder_info_opens_once_and_reveals() {
        const info = tab.children[3]
        mouseClick(info, 10, 10)
        tryVerify(() => tab.menu_open)
        info.Accessible.pressAction()
        tryVerify(() => tab.menu_open, 1000, "opening again shows one popup, not two")
        compare(info.Accessible.name, "Folder info A001 card", "named with its folder")
        const menu = tab.menu_popup
        compare(menu.width, 480)
        const path = menu.contentItem.children[1]
        verify(path.lineCount >= 3, "a long path without spaces wraps")
        compare(menu.height, 12 + menu.contentItem.children[0].height + 8 + path.height + 8 + 32 + 12)
        const button = menu.contentItem.children[2].children[0]
        compare(button.text, "Show in File Manager")
        mouseClick(button)
        compare(host.events, ["reveal"])
        tryVerify(() => !tab.menu_open)
    }
}
