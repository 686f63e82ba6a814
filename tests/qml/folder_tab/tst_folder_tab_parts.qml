import QtQuick
import QtQuick.Templates as T
import QtTest
import Reelwarden
import "../colours.js" as Colours

// The parts a folder tab makes for itself: the colour underline of the current tab and the popup
// of its "Folder info" button.
TestCase {
    id: test
    name: "FolderTabParts"
    when: windowShown
    visible: true
    width: 900
    height: 400

    Item {
        id: host
        property int current: 0
        property int label_a: 5
        property real width_a: 240
        property string path_a: "/media/A001"
        property var events: []

        Row {
            y: 8
            spacing: 4
            FolderTab {
                id: tab_a
                width: host.width_a
                title: "A001 card"
                path: host.path_a
                color_label: host.label_a
                active: host.current === 0
                onClicked: host.current = 0
                onReveal_clicked: host.events.push("reveal a")
            }
            FolderTab {
                id: tab_b
                width: 240
                title: "Day 2 selects"
                path: "/srv/day2"
                color_label: 3
                active: host.current === 1
                onClicked: host.current = 1
                onReveal_clicked: host.events.push("reveal b")
            }
        }

        // A tab that can be taken away while its popup is open.
        Loader {
            id: doomed_tab
            x: 600
            y: 8
            sourceComponent: FolderTab { width: 200; title: "Sound"; path: "/srv/sound" }
        }
    }

    function underline_of(tab) {
        const holder = tab.children[5]
        return holder.active ? holder.item : null
    }
    function open_popup(tab) {
        mouseClick(findChild(tab, "info_button"), 10, 10)
        tryVerify(() => tab.menu_open)
        return tab.menu_popup
    }
    // The window's pixel under (x, y) of `item`: popups are drawn in the window's overlay, outside
    // the item's own tree.
    function pixel_at(item, x, y) {
        const at = item.mapToItem(test, x, y)
        return grabImage(test).pixel(at.x, at.y)
    }
    // Open popups are shown in the window's overlay.
    function shown_popups() {
        const overlay = tab_a.T.Overlay.overlay
        let found = 0
        for (let i = 0; i < overlay.children.length; ++i)
            if (overlay.children[i].visible) ++found
        return found
    }

    function init() {
        StylePalette.set_color_scheme(2)
        host.current = 0
        host.label_a = 5
        host.width_a = 240
        host.path_a = "/media/A001"
        host.events = []
        doomed_tab.active = true
    }
    function cleanup() {
        tab_a.close_menu()
        tab_b.close_menu()
        if (doomed_tab.item) doomed_tab.item.close_menu()
        mouseMove(test, 890, 390)
    }

    // Colour underline
    function test_underline_exists_only_on_the_current_labelled_tab_data() {
        return [
            { tag: "current, labelled", current: 0, label: 5, shown: true },
            { tag: "not current, labelled", current: 1, label: 5, shown: false },
            { tag: "current, no label", current: 0, label: 0, shown: false },
            { tag: "current, a label past the six colours", current: 0, label: 9, shown: true }
        ]
    }
    function test_underline_exists_only_on_the_current_labelled_tab(data) {
        host.current = data.current
        host.label_a = data.label
        compare(underline_of(tab_a) !== null, data.shown)
    }

    function test_underline_geometry_and_colour() {
        const line = underline_of(tab_a)
        const at = line.mapToItem(tab_a, 0, 0)
        compare(at.x, 0)
        compare(at.y, 30)
        compare(line.width, 240)
        compare(line.height, 2)
        compare(line.radius, 0)
        compare(line.border.width, 0)
        verify(Qt.colorEqual(line.color, Qt.rgba(0x6C / 255, 0x94 / 255, 0xC9 / 255, 0.9)), `${line.color}`)
        compare(line.Accessible.ignored, true)
        // Its upper row lies on the current tab's white face: 90 % of the label colour over white.
        const drawn = pixel_at(tab_a, 120, 30)
        verify(Colours.near(drawn, Qt.rgba((0.9 * 0x6C + 25.5) / 255, (0.9 * 0x94 + 25.5) / 255,
                                           (0.9 * 0xC9 + 25.5) / 255, 1), 3), `${drawn}`)
        verify(Qt.colorEqual(pixel_at(tab_a, 120, 28), "#FFFFFF"), "nothing drawn above the line")
    }

    function test_selecting_another_tab_moves_the_underline() {
        verify(underline_of(tab_a) !== null)
        verify(underline_of(tab_b) === null)
        mouseClick(tab_b, 60, 16)
        compare(host.current, 1)
        verify(underline_of(tab_a) === null, "the line goes with the selection")
        const line = underline_of(tab_b)
        verify(line !== null)
        verify(Qt.colorEqual(line.color, Qt.rgba(0x4D / 255, 0x87 / 255, 0x6B / 255, 0.9)))
        mouseClick(tab_a, 60, 16)
        verify(underline_of(tab_a) !== null)
        verify(underline_of(tab_b) === null)
    }

    function test_label_change_recolours_the_same_line_and_removal_drops_it() {
        const line = underline_of(tab_a)
        host.label_a = 1
        compare(underline_of(tab_a), line, "a new label keeps the line it has")
        verify(Qt.colorEqual(line.color, Qt.rgba(0xBE / 255, 0x6F / 255, 0x72 / 255, 0.9)))
        host.label_a = 0
        verify(underline_of(tab_a) === null, "the label's removal takes the line away at once")
        host.label_a = 2
        verify(underline_of(tab_a) !== line, "a label given again makes a new line")
    }

    function test_underline_follows_the_tab_width() {
        const line = underline_of(tab_a)
        host.width_a = 320
        compare(line.width, 320)
        host.width_a = 120
        compare(line.width, 120)
        compare(line.height, 2)
        compare(line.mapToItem(tab_a, 0, 0).y, 30)
    }

    // Folder info popup
    function test_popup_layout() {
        const popup = open_popup(tab_a)
        compare(popup.width, 480)
        const at = popup.contentItem.mapToItem(tab_a, -popup.leftPadding, -popup.topPadding)
        compare(at.x, 0)
        compare(at.y, 36)
        const caption = findChild(popup, "caption")
        const path = findChild(popup, "path_text")
        const row = findChild(popup, "button_row")
        const button = findChild(popup, "reveal_button")
        compare(caption.text, "Folder")
        compare(caption.font.pixelSize, 13)
        compare(caption.font.weight, 400)
        compare(path.text, "/media/A001")
        compare(path.font.pixelSize, 12)
        compare(path.wrapMode, Text.WrapAnywhere)
        for (const part of [caption, path, row]) {
            compare(part.mapToItem(popup.contentItem, 0, 0).x, 0)
            compare(part.width, 456)
        }
        compare(caption.mapToItem(popup.contentItem, 0, 0).y + popup.topPadding, 12)
        compare(path.y - (caption.y + caption.height), 8)
        compare(row.y - (path.y + path.height), 8)
        compare(row.height, 32)
        compare(popup.height, caption.height + path.height + 32 + 40)
        compare(button.x, 0)
        compare(button.y, 0)
        compare(button.height, 32)
        compare(button.width, button.min_width, "the button fits its text")
        compare(button.text, DesktopWords.show_in_file_manager)
        compare(button.text, "Show in File Manager")
    }

    function test_popup_colours_data() {
        return [
            { tag: "light", scheme: 2, fill: "#FFFFFF", border: "#D1D1D1", caption: "#5F5F64", path: "#1D1D1F" },
            { tag: "dark", scheme: 1, fill: "#2C2C2E", border: "#38383A", caption: "#B5B5BA", path: "#F2F2F7" }
        ]
    }
    function test_popup_colours(data) {
        StylePalette.set_color_scheme(data.scheme)
        const popup = open_popup(tab_a)
        const fill = pixel_at(popup.background, 240, 6)
        const border = pixel_at(popup.background, 240, 0)
        verify(Qt.colorEqual(fill, data.fill), `${fill}`)
        verify(Qt.colorEqual(border, data.border), `${border}`)
        verify(Qt.colorEqual(findChild(popup, "caption").color, data.caption))
        verify(Qt.colorEqual(findChild(popup, "path_text").color, data.path))
    }

    function test_long_path_wraps_and_the_popup_grows_in_height_only() {
        const short_height = open_popup(tab_a).height
        tab_a.close_menu()
        host.path_a = "/media/" + "A001_C002_0101XY_".repeat(12) + "CLIP.MOV"
        const popup = open_popup(tab_a)
        const path = findChild(popup, "path_text")
        verify(path.lineCount >= 3, "a path without spaces breaks anywhere")
        verify(path.implicitWidth <= 456 || path.contentWidth <= 456)
        verify(popup.height > short_height)
        compare(popup.height, findChild(popup, "caption").height + path.height + 32 + 40)
        compare(popup.width, 480)
    }

    function test_path_binding_reaches_an_open_popup() {
        const popup = open_popup(tab_a)
        host.path_a = "/srv/renamed"
        compare(findChild(popup, "path_text").text, "/srv/renamed")
        compare(findChild(popup, "path_text").Accessible.name, "/srv/renamed")
    }

    function test_each_opening_makes_a_new_popup_and_closes_the_old_one() {
        const first = open_popup(tab_a)
        findChild(tab_a, "info_button").Accessible.pressAction()
        tryVerify(() => tab_a.menu_open)
        const second = tab_a.menu_popup
        verify(second !== first)
        verify(first.opened !== true)
        compare(shown_popups(), 1, "a tab never shows two folder popups")
        mouseClick(findChild(tab_a, "info_button"), 10, 10)
        tryVerify(() => tab_a.menu_open)
        verify(tab_a.menu_popup !== second)
        compare(shown_popups(), 1)
    }

    // The popup opens with the keyboard on its button and gives it back, on Escape, to what opened it.
    function test_the_popup_holds_the_keyboard_and_gives_it_back_data() {
        return [{ tag: "Shift+F10 on the tab", holder: () => tab_a, key: Qt.Key_F10, modifiers: Qt.ShiftModifier },
                { tag: "the Menu key on the tab", holder: () => tab_a, key: Qt.Key_Menu, modifiers: Qt.NoModifier },
                { tag: "Space on Folder info", holder: () => findChild(tab_a, "info_button"), key: Qt.Key_Space,
                  modifiers: Qt.NoModifier }]
    }
    function test_the_popup_holds_the_keyboard_and_gives_it_back(data) {
        const holder = data.holder()
        holder.forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key, data.modifiers)
        tryVerify(() => tab_a.menu_open)
        const popup = tab_a.menu_popup
        tryVerify(() => findChild(popup, "reveal_button").activeFocus, 1000, "its button has the keyboard")
        keyClick(Qt.Key_Escape)
        tryVerify(() => tab_a.menu_popup === null)
        tryVerify(() => holder.activeFocus, 1000, "the keyboard back where the popup was opened")
    }

    function test_tabs_keep_their_own_popups() {
        open_popup(tab_a)
        const popup_b = open_popup(tab_b)
        compare(findChild(popup_b, "path_text").text, "/srv/day2")
        mouseClick(findChild(popup_b, "reveal_button"))
        compare(host.events, ["reveal b"])
    }

    function test_clicks_inside_keep_it_open_and_outside_close_it_silently() {
        const popup = open_popup(tab_a)
        mouseClick(findChild(popup, "caption"), 20, 5)
        mouseClick(findChild(popup, "path_text"), 20, 5)
        mouseClick(findChild(popup, "button_row"), 400, 16)
        verify(popup.opened, "clicks inside do nothing")
        mouseClick(test, 880, 380)
        tryVerify(() => tab_a.menu_popup === null, 1000, "an outside click closes and drops it")
        compare(host.events, [])
        compare(host.current, 0)
    }

    function test_reveal_closes_the_popup_then_reaches_the_tab_data() {
        return [{ tag: "click" }, { tag: "accessible action", accessible: true }]
    }
    function test_reveal_closes_the_popup_then_reaches_the_tab(data) {
        let open_when_revealed = null
        const note = () => open_when_revealed = tab_a.menu_open
        tab_a.reveal_clicked.connect(note)
        const popup = open_popup(tab_a)
        const button = findChild(popup, "reveal_button")
        compare(button.Accessible.role, Accessible.Button)
        compare(button.Accessible.name, "Show in File Manager")
        if (data.accessible) button.Accessible.pressAction()
        else mouseClick(button)
        compare(host.events, ["reveal a"])
        tab_a.reveal_clicked.disconnect(note)
        compare(open_when_revealed, false, "the popup is closed before the tab hears of it")
        verify(tab_a.menu_popup === null)
    }

    function test_accessible_texts() {
        const popup = open_popup(tab_a)
        const caption = findChild(popup, "caption")
        compare(caption.Accessible.role, Accessible.StaticText)
        compare(caption.Accessible.name, "Folder")
        const path = findChild(popup, "path_text")
        compare(path.Accessible.role, Accessible.StaticText)
        compare(path.Accessible.name, "/media/A001")
    }

    function test_a_tab_taken_away_takes_its_popup_with_it() {
        const tab = doomed_tab.item
        open_popup(tab)
        doomed_tab.active = false
        wait(0)
        verify(!doomed_tab.item)
        mouseClick(test, 880, 380)
        compare(host.events, [])
    }
}
