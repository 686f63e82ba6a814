import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "Choices"
    when: windowShown
    visible: true
    width: 500
    height: 400

    Item {
        id: host
        property bool value: false
        property bool allowed: true
        property var toggles: []
        property int choice: 1
        property var model: ["Copy", "Move", "Link"]
        property var selections: []

        CheckBox { id: box; x: 10; y: 10; text: "Verify copies"; checked: host.value; enabled: host.allowed
                   onToggled: v => { host.toggles.push(v); host.value = v } }
        CheckBox { id: bare_box; x: 10; y: 50 }
        Dropdown { id: dropdown; x: 10; y: 100; width: 200; model: host.model; current_index: host.choice
                   enabled: host.allowed
                   onSelected: i => { host.selections.push(i); host.choice = i } }
        Dropdown { id: empty_dropdown; x: 260; y: 100; width: 40 }
    }

    function init() {
        mouseMove(box, 1, 1)
        mouseMove(dropdown, 1, 1)
        mouseMove(test, 490, 390)
        StylePalette.set_color_scheme(2)
        host.value = false
        host.allowed = true
        host.toggles = []
        host.choice = 1
        host.model = ["Copy", "Move", "Link"]
        host.selections = []
    }
    function cleanup() {
        keyClick(Qt.Key_Escape)  // closes a list left open
    }

    // CheckBox
    function box_fill() { return grabImage(box).pixel(8, 7) }

    function test_check_box_clicks_ask_and_host_stores() {
        mouseClick(box, 100, 14)
        mouseClick(box, 100, 14)
        compare(host.toggles, [true, false])
        host.value = true
        compare(box.checked, true, "the host's binding still reaches the box after clicks")
    }

    function test_check_box_disabled_ignores_clicks_and_action() {
        host.allowed = false
        mouseClick(box, 8, 14)
        box.Accessible.pressAction()
        compare(host.toggles, [])
        compare(box.Accessible.checkable, true)
    }

    function test_check_box_accessibility() {
        compare(box.Accessible.role, Accessible.CheckBox)
        compare(box.Accessible.name, "Verify copies")
        box.Accessible.pressAction()
        compare(host.toggles, [true])
        compare(box.Accessible.checked, true)
    }

    function test_check_box_geometry() {
        compare(bare_box.implicitWidth, 16)
        compare(bare_box.height, 28)
        verify(box.implicitWidth > 24)
        const label = box.children[1].item
        compare(box.implicitWidth, 24 + Math.ceil(label.implicitWidth), "a whole number of pixels")
        compare(box.children[0].y, 6)
    }

    function test_check_box_colours_data() {
        return [
            { tag: "unchecked", value: false, allowed: true, hover: false, scheme: 2, fill: "#FFFFFF", edge: "#808080" },
            { tag: "unchecked hover", value: false, allowed: true, hover: true, scheme: 2, fill: "#F0F0F0", edge: "#808080" },
            { tag: "unchecked disabled", value: false, allowed: false, hover: false, scheme: 2, fill: "#FFFFFF", edge: "#D1D1D1" },
            { tag: "checked", value: true, allowed: true, hover: false, scheme: 2, fill: "#0A5FC7", edge: "#0A5FC7" },
            { tag: "checked hover", value: true, allowed: true, hover: true, scheme: 2, fill: "#0A5FC7", edge: "#0A5FC7" },
            { tag: "checked disabled", value: true, allowed: false, hover: false, scheme: 2, fill: "#A5A5AA", edge: "#A5A5AA" },
            { tag: "checked dark", value: true, allowed: true, hover: false, scheme: 1, fill: "#3D8BFD", edge: "#3D8BFD" },
            { tag: "unchecked hover dark", value: false, allowed: true, hover: true, scheme: 1, fill: "#444446", edge: "#8E8E93" }
        ]
    }
    function test_check_box_colours(data) {
        StylePalette.set_color_scheme(data.scheme)
        host.value = data.value
        host.allowed = data.allowed
        if (data.hover) mouseMove(box, 100, 14)
        const image = grabImage(box)
        verify(Qt.colorEqual(image.pixel(3, 10), data.fill), `fill ${image.pixel(3, 10)}`)
        verify(Qt.colorEqual(image.pixel(8, 6), data.edge), `edge ${image.pixel(8, 6)}`)
    }

    function test_tick_is_drawn_on_the_accent_data() {
        return [{ tag: "light", scheme: 2, allowed: true, tick: "#FFFFFF" },
                { tag: "dark", scheme: 1, allowed: true, tick: "#0B1626" },
                { tag: "disabled", scheme: 2, allowed: false, tick: "#FFFFFF" }]
    }
    function test_tick_is_drawn_on_the_accent(data) {
        StylePalette.set_color_scheme(data.scheme)
        host.allowed = data.allowed
        host.value = true
        const tick = box.children[0].children[0]
        verify(tick.active)
        verify(Qt.colorEqual(tick.item.color, data.tick))
        host.value = false
        verify(!tick.active, "the tick exists only while checked")
    }

    function test_check_box_caption_dims_when_disabled() {
        const label = box.children[1].item
        verify(Qt.colorEqual(label.color, "#1D1D1F"))
        host.allowed = false
        verify(Qt.colorEqual(label.color, "#A5A5AA"))
    }

    // Dropdown
    function open_list() {
        mouseClick(dropdown, 100, 16)
        tryVerify(() => dropdown.popup_open)
    }
    function row(index) { return findChild(dropdown, "list").contentItem.children[index] }

    function test_dropdown_shows_current_value() {
        compare(dropdown.current_value, "Move")
        host.choice = 5
        compare(dropdown.current_value, "")
        host.choice = -1
        compare(dropdown.current_value, "")
        compare(empty_dropdown.current_value, "")
        compare(dropdown.height, 32)
        compare(dropdown.Accessible.role, Accessible.ComboBox)
    }

    function test_dropdown_choice_reaches_host() {
        open_list()
        const popup = findChild(dropdown, "list")
        compare(popup.height, 8 + 28 * 3)
        compare(popup.width, 200)
        compare(row(2).x, 4)
        compare(row(2).width, 192)
        compare(row(2).y, 4 + 56)
        mouseClick(row(2), 50, 14)
        compare(host.selections, [2])
        compare(host.choice, 2)
        tryVerify(() => !dropdown.popup_open)
        compare(dropdown.current_value, "Link")
        host.choice = 0
        compare(dropdown.current_value, "Copy", "the host's binding survives the choice")
    }

    function test_dropdown_current_choice_is_bold_and_followed_while_open() {
        open_list()
        compare(row(1).children[0].font.weight, 600)
        compare(row(0).children[0].font.weight, 400)
        host.choice = 0
        compare(row(0).children[0].font.weight, 600)
        host.model = ["A", "B", "C", "D"]
        compare(findChild(dropdown, "list").height, 8 + 28 * 4)
        mouseClick(row(1), 50, 14)
        compare(host.selections, [1], "choosing the current choice still reports it")
    }

    function test_dropdown_disabled_does_not_open() {
        host.allowed = false
        mouseClick(dropdown, 100, 16)
        wait(50)
        verify(!dropdown.popup_open)
        verify(Qt.colorEqual(grabImage(dropdown).pixel(100, 0), "#D1D1D1"))
    }

    function test_dropdown_colours_data() {
        return [
            { tag: "rest light", scheme: 2, hover: false, allowed: true, fill: "#FFFFFF", edge: "#808080" },
            { tag: "hover light", scheme: 2, hover: true, allowed: true, fill: "#F0F0F0", edge: "#808080" },
            { tag: "disabled hover", scheme: 2, hover: true, allowed: false, fill: "#FFFFFF", edge: "#D1D1D1" },
            { tag: "rest dark", scheme: 1, hover: false, allowed: true, fill: "#3A3A3C", edge: "#8E8E93" }
        ]
    }
    function test_dropdown_colours(data) {
        StylePalette.set_color_scheme(data.scheme)
        host.allowed = data.allowed
        if (data.hover) mouseMove(dropdown, 150, 16)
        const image = grabImage(dropdown)
        verify(Qt.colorEqual(image.pixel(6, 5), data.fill), `${image.pixel(6, 5)}`)
        verify(Qt.colorEqual(image.pixel(100, 0), data.edge), `${image.pixel(100, 0)}`)
    }

    function test_dropdown_row_hover_uses_accent() {
        open_list()
        mouseMove(row(0), 50, 14)
        verify(Qt.colorEqual(row(0).color, "#0A5FC7"))
        verify(Qt.colorEqual(row(0).children[0].color, "#FFFFFF"))
    }

    function test_dropdown_narrow_leaves_no_text_width() {
        compare(empty_dropdown.children[1].width, 0)
        compare(empty_dropdown.children[2].x, 12)
    }

    function test_empty_dropdown_opens_an_empty_list() {
        mouseClick(empty_dropdown, 20, 16)
        tryVerify(() => empty_dropdown.popup_open)
        compare(findChild(empty_dropdown, "list").height, 8)
    }

    // The drop-down by keyboard and by assistive technology alone.
    function focus_dropdown() {
        bare_box.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(dropdown.activeFocus, "Tab from the check box reaches the drop-down")
    }
    function focused_row() {
        const rows = findChild(dropdown, "list").contentItem.children
        for (let i = 0; i < rows.length; ++i)
            if (rows[i].activeFocus) return rows[i]
        return null
    }

    function test_dropdown_opens_by_keys_on_the_current_choice_data() {
        return [{ tag: "Space", key: Qt.Key_Space, modifiers: Qt.NoModifier },
                { tag: "Return", key: Qt.Key_Return, modifiers: Qt.NoModifier },
                { tag: "Alt+Down", key: Qt.Key_Down, modifiers: Qt.AltModifier }]
    }
    function test_dropdown_opens_by_keys_on_the_current_choice(data) {
        focus_dropdown()
        keyClick(data.key, data.modifiers)
        tryVerify(() => dropdown.popup_open)
        compare(dropdown.highlighted_index, 1)
        compare(focused_row().text, "Move", "the current choice has the keyboard")
        verify(Qt.colorEqual(row(1).color, "#0A5FC7"), "and shows it")
        compare(host.selections, [], "opening chooses nothing")
    }

    function test_dropdown_keys_choose_and_escape_changes_nothing_data() {
        return [{ tag: "Down, Return", keys: [Qt.Key_Down, Qt.Key_Return], selections: [2], value: "Link" },
                { tag: "Up, Space", keys: [Qt.Key_Up, Qt.Key_Space], selections: [0], value: "Copy" },
                { tag: "past the ends", keys: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Return], selections: [2],
                  value: "Link" },
                { tag: "Down, Escape", keys: [Qt.Key_Down, Qt.Key_Escape], selections: [], value: "Move" }]
    }
    function test_dropdown_keys_choose_and_escape_changes_nothing(data) {
        focus_dropdown()
        keyClick(Qt.Key_Space)
        tryVerify(() => dropdown.popup_open)
        for (const key of data.keys) keyClick(key)
        tryVerify(() => !dropdown.popup_open)
        compare(host.selections, data.selections)
        compare(dropdown.current_value, data.value)
        verify(dropdown.activeFocus, "the keyboard is back on the drop-down")
    }

    function test_dropdown_closed_up_and_down_step_the_choice_data() {
        return [{ tag: "down", key: Qt.Key_Down, choice: 1, selections: [2] },
                { tag: "up", key: Qt.Key_Up, choice: 1, selections: [0] },
                { tag: "down at the end", key: Qt.Key_Down, choice: 2, selections: [] },
                { tag: "up at the start", key: Qt.Key_Up, choice: 0, selections: [] },
                { tag: "down from none", key: Qt.Key_Down, choice: -1, selections: [0] },
                { tag: "up from none", key: Qt.Key_Up, choice: 7, selections: [] }]
    }
    function test_dropdown_closed_up_and_down_step_the_choice(data) {
        host.choice = data.choice
        focus_dropdown()
        keyClick(data.key)
        compare(host.selections, data.selections)
        verify(!dropdown.popup_open)
    }

    function test_dropdown_focus_shows_and_disabled_is_no_stop() {
        focus_dropdown()
        const ring = dropdown.children[dropdown.children.length - 1]
        verify(ring.active, "a ring marks the focused drop-down")
        verify(Qt.colorEqual(ring.item.border.color, Theme.accent))
        host.allowed = false
        bare_box.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(!dropdown.activeFocus, "a disabled drop-down is passed by")
    }

    function test_dropdown_by_accessible_actions() {
        compare(dropdown.Accessible.focusable, true)
        dropdown.Accessible.pressAction()
        tryVerify(() => dropdown.popup_open)
        compare(row(2).Accessible.role, Accessible.ListItem)
        compare(row(2).Accessible.name, "Link")
        verify(row(1).Accessible.selected, "the current choice reports itself selected")
        row(2).Accessible.pressAction()
        tryVerify(() => !dropdown.popup_open)
        compare(host.selections, [2])
        host.allowed = false
        dropdown.Accessible.pressAction()
        wait(50)
        verify(!dropdown.popup_open, "a disabled drop-down does not open")
    }
}
