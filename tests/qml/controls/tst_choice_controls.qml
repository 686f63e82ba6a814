import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "ChoiceControls"
    when: windowShown
    visible: true
    width: 700
    height: 500

    Item {
        id: host
        property int appearance: 1
        property var changes: []
        property bool reverse: false
        property var toggles: []
        property int swatch_clicks: 0
        property bool filter_active: false
        property var filter_model: [false, true, false, false, false, false]
        property var filter_events: []

        SegmentedControl { id: segmented; x: 10; y: 10; width: 320; model: ["System", "Light", "Dark"]
                           current_index: host.appearance; caption: "Appearance"
                           onSelection_changed: index => { host.appearance = index; host.changes.push(index) } }
        SegmentedControl { id: natural; x: 10; y: 50; width: implicitWidth; model: ["System", "Light", "Dark"] }
        SegmentedControl { id: empty_segments; x: 10; y: 90; width: implicitWidth }
        TextToggleButton { id: toggle; x: 360; y: 10; text: "Reverse"; checked: host.reverse
                           onToggled: value => { host.toggles.push(value); host.reverse = value } }
        TextToggleButton { id: bare_toggle; x: 500; y: 10 }
        ColorLabelSwatch { id: swatch_none; x: 360; y: 60; onClicked: host.swatch_clicks++ }
        ColorLabelSwatch { id: swatch_blue; x: 400; y: 60; label: 4 }
        ColorLabelSwatch { id: swatch_odd; x: 440; y: 60; label: 6 }
        FilterDropdown { id: filter; x: 10; y: 140; text: "Label"; color_labels: true; active: host.filter_active
                         model: host.filter_model
                         onAny_clicked: host.filter_events.push("any")
                         onOption_toggled: index => {
                             host.filter_events.push(index)
                             let next = host.filter_model.slice()
                             next[index] = !next[index]
                             host.filter_model = next
                             host.filter_active = next.some(v => v)
                         } }
        FilterDropdown { id: rating_filter; x: 200; y: 140; text: "Rating"; model: [] }
    }

    function init() {
        // A test click comes without a move first; moving over and away clears the hover it leaves.
        for (const item of [toggle, segmented, natural])
            for (let x = 5; x < item.width; x += 40) mouseMove(item, x, 10)
        mouseMove(test, 690, 490)
        StylePalette.set_color_scheme(2)
        host.appearance = 1
        host.changes = []
        host.reverse = false
        host.toggles = []
        host.swatch_clicks = 0
        host.filter_active = false
        host.filter_model = [false, true, false, false, false, false]
        host.filter_events = []
    }
    function cleanup() { keyClick(Qt.Key_Escape) }

    function segment(control, index) { return findChild(control, "segment " + index) }

    // SegmentedControl
    function test_segments_share_the_width() {
        compare(natural.implicitWidth, 3 * 96 + 8, "labels narrower than the minimum: three minimums and the gaps")
        compare(segment(natural, 0).width, 96)
        compare(segment(segmented, 0).width, (320 - 4 - 4) / 3)
        compare(segment(segmented, 0).x, 2)
        compare(segment(segmented, 1).x, 2 + (320 - 8) / 3 + 2)
        compare(segment(segmented, 2).y, 2)
        compare(empty_segments.implicitWidth, 4)
    }

    function test_click_reports_and_host_stores() {
        mouseClick(segment(segmented, 2))
        compare(host.changes, [2])
        compare(segmented.current_index, 2)
        mouseClick(segment(segmented, 2))
        compare(host.changes, [2, 2], "the chosen segment still reports")
        host.appearance = 0
        verify(segment(segmented, 0).selected, "the host's binding survives the clicks")
        segment(segmented, 1).Accessible.pressAction()
        compare(host.changes, [2, 2, 1])
    }

    // To the keyboard the segments are the radio group they read as: one Tab stop, the chosen segment,
    // whose arrows move to the next or the one before, round the ends, and choose it.
    function test_segments_are_a_radio_group_data() {
        return [{ tag: "Right", key: Qt.Key_Right, from: 1, to: 2 }, { tag: "Down", key: Qt.Key_Down, from: 1, to: 2 },
                { tag: "Left", key: Qt.Key_Left, from: 1, to: 0 }, { tag: "Up", key: Qt.Key_Up, from: 1, to: 0 },
                { tag: "Right from the last", key: Qt.Key_Right, from: 2, to: 0 },
                { tag: "Left from the first", key: Qt.Key_Left, from: 0, to: 2 }]
    }
    function test_segments_are_a_radio_group(data) {
        compare([segmented.Accessible.role, segmented.Accessible.name], [Accessible.Grouping, "Appearance"])
        host.appearance = data.from
        compare([0, 1, 2].map(i => segment(segmented, i).activeFocusOnTab), [0, 1, 2].map(i => i === data.from))
        segment(segmented, data.from).forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        compare(host.changes, [data.to])
        verify(segment(segmented, data.to).activeFocus, "the keyboard goes with the choice")
        compare(segment(segmented, data.to).activeFocusOnTab, true)
        keyClick(Qt.Key_Tab)
        verify(![0, 1, 2].some(i => segment(segmented, i).activeFocus), "Tab leaves the group")
    }

    function test_with_no_choice_the_first_segment_is_the_tab_stop() {
        host.appearance = -1
        compare([0, 1, 2].map(i => segment(segmented, i).activeFocusOnTab), [true, false, false])
        segment(segmented, 0).forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        compare(host.changes, [0])
    }

    function test_segment_looks_data() {
        return [{ tag: "light", scheme: 2, frame: "#FFFFFF", edge: "#808080", selected: "#E4E4E4", hover: "#F0F0F0" },
                { tag: "dark", scheme: 1, frame: "#3A3A3C", edge: "#8E8E93", selected: "#4E4E50", hover: "#444446" }]
    }
    function test_segment_looks(data) {
        StylePalette.set_color_scheme(data.scheme)
        mouseMove(segment(segmented, 2), 5, 14)
        const image = grabImage(segmented)
        verify(Qt.colorEqual(image.pixel(1, 16), data.frame) || Qt.colorEqual(image.pixel(160, 1), data.frame))
        verify(Qt.colorEqual(image.pixel(160, 0), data.edge), `${image.pixel(160, 0)}`)
        verify(Qt.colorEqual(image.pixel(segment(segmented, 1).x + 4, 16), data.selected))
        verify(Qt.colorEqual(image.pixel(segment(segmented, 2).x + 4, 16), data.hover))
        verify(Qt.colorEqual(segment(segmented, 0).color, "#00000000"))
        compare(segment(segmented, 1).children[0].font.weight, 600)
        compare(segment(segmented, 0).children[0].font.weight, 400)
        compare(segment(segmented, 1).Accessible.role, Accessible.RadioButton)
        compare([segment(segmented, 1).Accessible.checked, segment(segmented, 0).Accessible.checked], [true, false])
    }

    function test_no_segment_selected_outside_the_range() {
        host.appearance = -1
        for (let i = 0; i < 3; ++i) verify(!segment(segmented, i).selected)
        mouseClick(segment(segmented, 0))
        compare(host.appearance, 0)
    }

    // TextToggleButton
    function test_toggle_asks_and_host_stores() {
        mouseClick(toggle)
        mouseClick(toggle)
        compare(host.toggles, [true, false])
        host.reverse = true
        compare(toggle.checked, true)
        compare([toggle.Accessible.role, toggle.Accessible.checkable, toggle.Accessible.checked],
                [Accessible.CheckBox, true, true], "heard as a switch that is on")
        compare(bare_toggle.width, 24)
        compare(bare_toggle.height, 32)
    }

    function test_toggle_looks_data() {
        return [{ tag: "off", reverse: false, hover: false, fill: "#FFFFFF" },
                { tag: "hover", reverse: false, hover: true, fill: "#F0F0F0" },
                { tag: "on", reverse: true, hover: false, fill: "#E4E4E4" },
                { tag: "on hover", reverse: true, hover: true, fill: "#E4E4E4" }]
    }
    function test_toggle_looks(data) {
        host.reverse = data.reverse
        if (data.hover) mouseMove(toggle, 4, 16)
        verify(Qt.colorEqual(grabImage(toggle).pixel(4, 16), data.fill))
        verify(Qt.colorEqual(grabImage(toggle).pixel(20, 0), "#808080"))
    }

    // ColorLabelSwatch
    function test_swatches() {
        verify(Qt.colorEqual(swatch_none.color, "#00000000"))
        verify(Qt.colorEqual(swatch_none.border.color, "#D1D1D1"))
        compare(swatch_none.Accessible.name, "No color label")
        compare(swatch_none.children[0].active, false, "no number without a label")
        verify(Qt.colorEqual(swatch_blue.color, "#3E8EF7"))
        verify(Qt.colorEqual(swatch_blue.border.color, "#808080"))
        compare(swatch_blue.Accessible.name, "Color label Blue", "heard by its name")
        const digit = swatch_blue.children[0].item
        compare(digit.text, "4")
        verify(digit.color.hsvValue < swatch_blue.color.hsvValue / 3 && digit.color.hsvValue > 0, "a darker blue")
        verify(Qt.colorEqual(swatch_odd.color, "#00000000"))
        verify(Qt.colorEqual(swatch_odd.border.color, "#808080"))
        compare(swatch_odd.Accessible.name, "Color label 6")
        mouseClick(swatch_none)
        compare(host.swatch_clicks, 1)
        compare(swatch_none.label, 0)
    }

    // FilterDropdown
    function open_filter(control) {
        mouseClick(control)
        const list = findChild(control, "list")
        tryVerify(() => list.opened)
        return list
    }
    function option_row(list, index) { return findChild(list.contentItem, "option " + index) }

    function test_filter_list_layout() {
        const list = open_filter(filter)
        compare(list.width, 180)
        compare(list.height, 205)
        compare(option_row(list, 0).children[1].active, false, "no swatch for No label")
        compare(option_row(list, 1).children[1].active, true)
        compare(option_row(list, 1).children[2].x, 64)
        compare(option_row(list, 1).children[2].width, 100)
        compare(option_row(list, 0).children[2].x, 32)
        compare(option_row(list, 2).children[2].text, "Yellow")
        keyClick(Qt.Key_Escape)
        const empty = open_filter(rating_filter)
        compare(empty.height, 37)
    }

    function test_filter_rows_report_and_list_stays_open() {
        const list = open_filter(filter)
        mouseClick(option_row(list, 3))
        mouseClick(option_row(list, 4))
        compare(host.filter_events, [3, 4])
        verify(list.opened, "clicking rows keeps the list open")
        verify(option_row(list, 3).checked, "the host's new state reaches the open list")
        mouseClick(list.contentItem.children[0])
        compare(host.filter_events, [3, 4, "any"])
        mouseClick(test, 650, 450)
        tryVerify(() => !list.opened)
    }

    function test_filter_active_look() {
        compare(filter.children[0].color, Theme.text)
        verify(Qt.colorEqual(filter.border.color, "#808080"))
        let list = open_filter(filter)
        compare(list.contentItem.children[0].children[0].font.weight, 600, "Any is bold while nothing filters")
        verify(!option_row(list, 1).checked, "no check marks while inactive")
        host.filter_active = true
        verify(Qt.colorEqual(filter.border.color, "#0A5FC7"))
        verify(Qt.colorEqual(filter.children[0].color, "#0A5FC7"))
        compare(list.contentItem.children[0].children[0].font.weight, 400)
        verify(option_row(list, 1).checked)
    }

    function test_rating_names() {
        compare(rating_filter.option_name(0), "No rating")
        compare(rating_filter.option_name(3), "3 ★★★")
        compare(rating_filter.option_name(6), "")
        compare(filter.option_name(5), "Purple")
    }

    // The filter by keyboard: Tab to it, open, move, switch rows (the list stays open), Escape.
    function test_filter_by_keys_data() {
        return [{ tag: "Space opens, Down Down Space", open: [Qt.Key_Space, Qt.NoModifier],
                  keys: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Space], events: [1] },
                { tag: "Alt+Down opens, Return on Any", open: [Qt.Key_Down, Qt.AltModifier],
                  keys: [Qt.Key_Return], events: ["any"] },
                { tag: "Return opens, two rows", open: [Qt.Key_Return, Qt.NoModifier],
                  keys: [Qt.Key_Down, Qt.Key_Return, Qt.Key_Down, Qt.Key_Down, Qt.Key_Return], events: [0, 2] },
                { tag: "Up stops at Any", open: [Qt.Key_Space, Qt.NoModifier],
                  keys: [Qt.Key_Up, Qt.Key_Up, Qt.Key_Return], events: ["any"] }]
    }
    function test_filter_by_keys(data) {
        bare_toggle.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(filter.activeFocus, "Tab reaches the filter")
        verify(filter.children[filter.children.length - 1].active, "and its focus shows")
        keyClick(data.open[0], data.open[1])
        const list = findChild(filter, "list")
        tryVerify(() => list.opened)
        for (const key of data.keys) keyClick(key)
        compare(host.filter_events, data.events)
        verify(list.opened, "switching rows keeps the list open")
        keyClick(Qt.Key_Escape)
        tryVerify(() => !list.opened)
        verify(filter.activeFocus, "Escape gives the keyboard back to the filter")
    }

    function test_filter_keyboard_row_survives_the_hosts_update() {
        bare_toggle.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Space)
        const list = findChild(filter, "list")
        tryVerify(() => list.opened)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Space)
        verify(option_row(list, 1).activeFocus, "the rebuilt row keeps the keyboard")
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Space)
        compare(host.filter_events, [1, 2])
    }

    function test_filter_by_accessible_actions() {
        filter.Accessible.pressAction()
        const list = findChild(filter, "list")
        tryVerify(() => list.opened)
        const row = option_row(list, 3)
        compare(row.Accessible.role, Accessible.CheckBox)
        compare(row.Accessible.name, "Green")
        row.Accessible.toggleAction()
        compare(host.filter_events, [3])
        verify(option_row(list, 3).Accessible.checked, "the option reports the host's new state")
        const any = list.contentItem.children[0]
        compare(any.Accessible.name, "Any")
        verify(!any.Accessible.checked)
        any.Accessible.pressAction()
        compare(host.filter_events, [3, "any"])
    }
}
