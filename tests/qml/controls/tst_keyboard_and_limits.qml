import QtQuick
import QtTest
import Reelwarden

// What the keyboard reaches (the small buttons, menu entries and popups), and how the controls
// treat values their host has not stored or that lie outside their range.
TestCase {
    id: test
    name: "KeyboardAndLimits"
    when: windowShown
    visible: true
    width: 800
    height: 600

    Item {
        id: host
        property var events: []
        property bool can_add: true
        property real size: 160
        property real share: 0
        property string late_text: ""     // this host never stores the field's edits

        TextField { id: start; x: 10; y: 10; width: 120 }
        FavoritesPanel { id: panel; x: 10; y: 50; height: 200; add_enabled: host.can_add
                         onAdd_clicked: host.events.push("add") }
        FolderTab { id: tab; x: 260; y: 50; width: 240; title: "A001"; path: "/media/A001"; active: true
                    onClose_clicked: host.events.push("close") }
        PopupMenuButton { id: entry; x: 260; y: 300; width: 200; text: "Eject"; onClicked: host.events.push("eject") }
        Dropdown { id: dropdown; x: 520; y: 50; width: 160; model: ["Copy", "Move"] }
        ValueSlider { id: slider; x: 520; y: 300; width: 120; from: 96; to: 256; value: host.size
                      onMoved: v => host.size = v }
        Spinner { id: spinner; x: 700; y: 300; width: 16; height: 16 }
        ValueSlider { id: share; x: 520; y: 380; width: 114; from: 0; to: 100; moves_only: true
                      value: host.share; onMoved: v => { host.share = v; host.events.push("share " + v) } }
        Row {
            id: measured
            y: 420
            PushButton { text: "Try again" }
            CheckBox { text: "Verify copies" }
            RadioButton { text: "Source and destination" }
            TextToggleButton { text: "Reverse" }
            LinkText { text: "Open the log" }
            Badge { text: "Circled" }
            CloudStatusButton { width: implicitWidth }
            FolderTab { width: implicitWidth; title: "Day 2 selects" }
        }
        TextField { id: late; x: 520; y: 340; width: 200; text: host.late_text; placeholder_text: "Bucket name"
                    onEdited: t => host.events.push("edited " + t) }
    }

    function init() {
        host.events = []
        host.can_add = true
        host.size = 160
        host.late_text = ""
        start.focus_at(0)
    }
    function cleanup() {
        tab.close_menu()
        mouseMove(test, 790, 590)
    }

    function add_button() { return panel.children[0].children[0].children[1] }
    function info_button() { return findChild(tab, "info_button") }
    function close_button() { return findChild(tab, "close_button") }
    // Tab from the first field until `item` has the focus; false when it is never reached.
    function tab_to(item) {
        start.focus_at(0)
        for (let i = 0; i < 30 && !item.activeFocus; ++i) keyClick(Qt.Key_Tab)
        return item.activeFocus
    }

    function test_keys_reach_the_small_buttons_data() {
        return [{ tag: "favourites +", button: "add", key: Qt.Key_Space, event: "add", role: Accessible.Button },
                { tag: "close tab", button: "close", key: Qt.Key_Return, event: "close", role: Accessible.Button },
                { tag: "menu entry", button: "entry", key: Qt.Key_Space, event: "eject", role: Accessible.MenuItem }]
    }
    function test_keys_reach_the_small_buttons(data) {
        const button = data.button === "add" ? add_button() : data.button === "close" ? close_button() : entry
        verify(tab_to(button), "Tab reaches it")
        keyClick(data.key)
        compare(host.events, [data.event])
        compare(button.Accessible.role, data.role)
        verify(button.Accessible.name !== "")
        button.Accessible.pressAction()
        compare(host.events, [data.event, data.event], "the accessible press does what the key does")
    }

    function test_focused_buttons_show_it() {
        verify(tab_to(add_button()))
        const ring = add_button().children[2]
        verify(ring.active, "a ring marks the focused button")
        verify(Qt.colorEqual(ring.item.border.color, Theme.accent))
        verify(tab_to(entry))
        verify(Qt.colorEqual(entry.color, Theme.accent_soft), "a focused menu entry shows its highlight")
    }

    function test_disabled_add_is_no_focus_stop() {
        host.can_add = false
        verify(!tab_to(add_button()))
        add_button().Accessible.pressAction()
        compare(host.events, [])
    }

    function test_escape_closes_the_folder_popup_and_gives_the_focus_back() {
        verify(tab_to(info_button()))
        keyClick(Qt.Key_Space)
        tryVerify(() => tab.menu_open)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !tab.menu_open)
        verify(info_button().activeFocus, "the focus is back on the button that opened it")
    }

    function test_escape_closes_a_dropdown_list_and_gives_the_focus_back() {
        const list = findChild(dropdown, "list")
        mouseClick(dropdown, 40, 16)
        tryVerify(() => list.opened)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !list.opened)
        verify(dropdown.activeFocus, "the drop-down the click focused has the keyboard again")
    }

    function test_slider_draws_and_reports_inside_its_range_data() {
        return [{ tag: "past the end", size: 999, thumb: 120 - 14, shown: 256 },
                { tag: "below the start", size: -5, thumb: 0, shown: 96 },
                { tag: "inside", size: 176, thumb: 53, shown: 176 }]
    }
    function test_slider_draws_and_reports_inside_its_range(data) {
        host.size = data.size
        compare(slider.thumb_x, data.thumb)
        compare(slider.children[1].width, data.thumb + 7, "the fill ends under the thumb's centre")
        compare(slider.Accessible.description, String(data.shown))
    }

    function test_a_share_slider_takes_only_moves_and_reports_each() {
        host.share = 20
        host.events = []
        mousePress(share, 57, 10)
        compare(host.share, 20, "a press alone leaves the value")
        compare(host.events, [])
        mouseMove(share, 57, 11, -1, Qt.LeftButton)
        mouseMove(share, 58, 11, -1, Qt.LeftButton)
        mouseMove(share, -30, 11, -1, Qt.LeftButton)
        mouseMove(share, 200, 11, -1, Qt.LeftButton)
        mouseRelease(share, 200, 11)
        compare(host.events, ["share 50", "share 51", "share 0", "share 100"])
        mousePress(share, 7, 10)
        mouseMove(share, 107, 10, -1, Qt.LeftButton)
        mouseMove(share, 107, 11, -1, Qt.LeftButton)
        mouseRelease(share, 107, 11)
        compare(host.events.slice(4), ["share 100", "share 100"], "a move to the value shown reports too")
        compare(share.thumb_x, 100, "the knob ends flush with the track")
    }

    // The toolkit's own kinds of control take the style's accent, as Qt's controls do, not the theme's.
    function test_slider_and_spinner_take_the_style_accent_data() {
        return [{ tag: "light", scheme: 2, accent: "#005fb8" }, { tag: "dark", scheme: 1, accent: "#60cdff" }]
    }
    function test_slider_and_spinner_take_the_style_accent(data) {
        StylePalette.set_color_scheme(data.scheme)
        verify(Qt.colorEqual(StylePalette.accent, data.accent))
        verify(Qt.colorEqual(share.children[1].color, data.accent), "the slider's filled part")
        verify(Qt.colorEqual(spinner.color, data.accent), "the busy spinner")
        verify(!Qt.colorEqual(Theme.accent, data.accent), "the theme's accent is another colour")
        StylePalette.set_color_scheme(2)
    }

    // Borders stay sharp and the next control starts on a whole pixel.
    function test_widths_measured_from_text_are_whole_pixels() {
        for (let i = 0; i < measured.children.length; ++i) {
            const control = measured.children[i]
            verify(control.implicitWidth > 0)
            compare(control.implicitWidth, Math.round(control.implicitWidth), `control ${i}`)
            compare(control.x, Math.round(control.x), `control ${i} starts on a whole pixel`)
        }
    }

    function test_placeholder_follows_what_the_field_shows() {
        late.focus_at(0)
        keyClick(Qt.Key_A)
        compare(host.events, ["edited a"])
        compare(late.text, "", "the host has not stored the edit")
        verify(!late.children[1].visible, "no placeholder under typed text")
        keyClick(Qt.Key_Backspace)
        verify(late.children[1].visible)
    }
}
