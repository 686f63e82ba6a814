import QtQuick
import QtTest
import Reelwarden
import "../colours.js" as Colours

TestCase {
    id: test
    name: "FormControls"
    when: windowShown
    visible: true
    width: 600
    height: 400

    Item {
        id: host
        property string name: "Day 1"
        property var edits: []
        property var accepts: []
        property int choice: 0
        property int radio_clicks: 0
        property bool allowed: true
        property real progress: 0.5
        property int tone: 0

        TextField { id: field; x: 10; y: 10; width: 200; text: host.name; placeholder_text: "e.g. Your Project"
                    enabled: host.allowed
                    onEdited: t => { host.edits.push(t); host.name = t }
                    onAccepted: t => host.accepts.push(t) }
        TextField { id: icon_field; x: 250; y: 10; width: 200; icon: "folder"; placeholder_text: "Search" }
        TextField { id: secret; x: 250; y: 50; width: 200; password: true; text: "hunter2" }
        RadioButton { id: first; x: 10; y: 60; text: "Transfer"; checked: host.choice === 0; enabled: host.allowed
                      onClicked: { host.radio_clicks++; host.choice = 0 } }
        RadioButton { id: second; x: 10; y: 90; text: "Source"; checked: host.choice === 1; enabled: host.allowed
                      onClicked: { host.radio_clicks++; host.choice = 1 } }
        RadioButton { id: bare_radio; x: 10; y: 120 }
        ProgressBar { id: bar; x: 10; y: 160; width: 200; height: 6; value: host.progress; tone: host.tone }
        SectionHeader { id: header; x: 10; y: 180; width: 150; title: "Sources"
                        subtitle: "One card, drive or folder per ingest, and a long tail that cannot fit" }
    }

    function init() {
        mouseMove(first, 1, 1)
        mouseMove(test, 590, 390)
        StylePalette.set_color_scheme(2)
        host.name = "Day 1"
        host.edits = []
        host.accepts = []
        host.choice = 0
        host.radio_clicks = 0
        host.allowed = true
        host.progress = 0.5
        host.tone = 0
        test.forceActiveFocus()
    }

    function input(of) { return of.children[2] }

    // TextField
    function test_typing_reports_each_change_and_host_text_still_arrives() {
        field.focus_at(5)
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_B)
        compare(host.edits, ["Day 1a", "Day 1ab"])
        keyClick(Qt.Key_Return)
        compare(host.accepts, ["Day 1ab"])
        compare(host.edits.length, 2, "Enter is no edit")
        host.name = "Day 2"
        compare(input(field).text, "Day 2", "the host's text reaches the field after typing")
    }

    function test_non_ascii_text_edits_at_qt_positions() {
        host.name = "Café ✓ 日本"
        field.focus_at(4)
        compare(field.cursor_position, 4)
        keyClick(Qt.Key_Backspace)
        compare(host.name, "Caf ✓ 日本")
        field.focus_at(host.name.length)
        keyClick(Qt.Key_Backspace)
        compare(host.name, "Caf ✓ 日")
        compare(field.cursor_position, host.name.length)
    }

    function test_select_takes_qt_positions_data() {
        return [{ tag: "after an accent", start: 3, end: 6, selected: "é ✓" },
                { tag: "a wide character", start: 7, end: 8, selected: "日" },
                { tag: "past a surrogate pair", start: 10, end: 11, selected: "本" }]
    }
    function test_select_takes_qt_positions(data) {
        host.name = "Café ✓ 日🎬本"
        field.select(data.start, data.end)
        compare(input(field).selectedText, data.selected)
    }

    function test_set_text_is_one_edit() {
        host.name = ""
        verify(field.children[1].visible)
        field.set_text("Day 9")
        compare(host.edits, ["Day 9"])
        compare(host.name, "Day 9")
        verify(!field.children[1].visible, "the placeholder goes with the first character")
        host.name = "Day 10"
        compare(input(field).text, "Day 10", "the host's binding still reaches the field")
    }

    function test_selection_colour() {
        const colour = input(field).selectionColor
        compare(Math.round(colour.a * 255), Math.round(0.35 * 255))
        verify(Qt.colorEqual(Qt.rgba(colour.r, colour.g, colour.b, 1), "#0A5FC7"))
    }

    function test_focus_at_ends() {
        field.focus_at(0)
        verify(field.has_focus)
        compare(field.cursor_position, 0)
        compare(input(field).selectedText, "")
        field.focus_at(host.name.length)
        compare(field.cursor_position, 5)
    }

    function test_border_and_placeholder() {
        const image = grabImage(field)
        verify(Qt.colorEqual(image.pixel(100, 0), "#808080"))
        field.focus_at(0)
        compare(field.border.width, 2)
        verify(Qt.colorEqual(grabImage(field).pixel(100, 1), "#0A5FC7"))
        host.name = ""
        verify(field.children[1].visible, "the placeholder shows while empty, also with focus")
        compare(field.children[1].text, "e.g. Your Project")
        verify(Qt.colorEqual(field.children[1].color, "#A5A5AA"))
        host.name = "x"
        verify(!field.children[1].visible)
    }

    // A screen reader reads the placeholder as the field's description only while it shows: a field with
    // text reads its value, never the hint as well.
    function test_placeholder_described_only_while_empty() {
        host.name = ""
        compare(input(field).Accessible.description, "e.g. Your Project")
        host.name = "EOS_DIGITAL;UNTITLED"
        compare(input(field).Accessible.description, "")
        input(field).text = ""  // emptied by typing, the host not yet told
        compare(input(field).Accessible.description, "e.g. Your Project")
    }

    function test_disabled_field_takes_no_input() {
        host.allowed = false
        verify(Qt.colorEqual(field.border.color, "#D1D1D1"))
        verify(Qt.colorEqual(input(field).color, "#A5A5AA"))
        mouseClick(field, 100, 16)
        keyClick(Qt.Key_Z)
        compare(host.edits, [])
        verify(!field.has_focus)
    }

    function test_icon_moves_the_text() {
        compare(input(icon_field).x, 36)
        compare(input(icon_field).width, 200 - 36 - 12)
        compare(input(field).x, 12)
        compare(input(field).width, 200 - 24)
    }

    function test_password_masks_but_keeps_text() {
        compare(input(secret).echoMode, TextInput.Password)
        compare(input(secret).text, "hunter2")
        verify(input(secret).displayText !== "hunter2")
    }

    // RadioButton
    function test_radio_reports_and_host_decides() {
        mouseClick(second)
        compare(host.choice, 1)
        verify(second.checked && !first.checked)
        mouseClick(second)
        compare(host.radio_clicks, 2, "clicking the checked button still reports")
        host.choice = 0
        verify(first.checked, "the host's binding survives the clicks")
        host.allowed = false
        mouseClick(second)
        second.Accessible.pressAction()
        compare(host.radio_clicks, 2)
    }

    function test_radio_looks_data() {
        return [
            { tag: "checked", choice: 0, allowed: true, hover: false, ring: "#0A5FC7", centre: "#FFFFFF" },
            { tag: "unchecked", choice: 1, allowed: true, hover: false, ring: "#808080", centre: "#FFFFFF" },
            { tag: "unchecked hover", choice: 1, allowed: true, hover: true, ring: "#808080", centre: "#F0F0F0" },
            { tag: "checked hover", choice: 0, allowed: true, hover: true, ring: "#0A5FC7", centre: "#FFFFFF" },
            { tag: "checked disabled", choice: 0, allowed: false, hover: false, ring: "#A5A5AA", centre: "#FFFFFF" }
        ]
    }
    function test_radio_looks(data) {
        host.choice = data.choice
        host.allowed = data.allowed
        if (data.hover) mouseMove(first, 60, 14)
        const image = grabImage(first)
        const ring = data.choice === 0 ? image.pixel(8, 8) : image.pixel(8, 6)  // 5 px ring, or 1 px
        verify(Colours.near(ring, data.ring), `ring ${ring}`)
        verify(Qt.colorEqual(image.pixel(8, 14), data.centre), `centre ${image.pixel(8, 14)}`)
    }

    function test_radio_geometry_and_accessibility() {
        compare(bare_radio.implicitWidth, 24)
        compare(first.height, 28)
        compare(first.Accessible.role, Accessible.RadioButton)
        compare(first.Accessible.checked, true)
        compare(second.Accessible.checked, false)
    }

    // ProgressBar
    function test_progress_fill_data() {
        return [{ tag: "half", value: 0.5, width: 100 }, { tag: "none", value: 0, width: 0 },
                { tag: "below", value: -1, width: 0 }, { tag: "full", value: 1, width: 200 },
                { tag: "above", value: 3, width: 200 }]
    }
    function test_progress_fill(data) {
        host.progress = data.value
        compare(bar.children[0].width, data.width)
    }

    function test_progress_tones_data() {
        return [{ tag: "accent", tone: 0, light: "#0A5FC7", dark: "#3D8BFD" },
                { tag: "success", tone: 1, light: "#1A7F37", dark: "#3FB950" },
                { tag: "warning", tone: 2, light: "#8F5F00", dark: "#D29922" },
                { tag: "danger", tone: 3, light: "#C62828", dark: "#FF6B5E" }]
    }
    function test_progress_tones(data) {
        host.tone = data.tone
        verify(Qt.colorEqual(grabImage(bar).pixel(50, 3), data.light))
        verify(Qt.colorEqual(grabImage(bar).pixel(150, 3), "#DCDCDC"))
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(grabImage(bar).pixel(50, 3), data.dark))
        verify(Qt.colorEqual(grabImage(bar).pixel(150, 3), "#3A3A3C"))
    }

    // SectionHeader
    function test_section_header() {
        const title = header.children[0], subtitle = header.children[1]
        compare(title.font.weight, 600)
        compare(subtitle.y, title.height + 4)
        verify(subtitle.truncated)
        verify(Qt.colorEqual(subtitle.color, "#5F5F64"))
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(subtitle.color, "#B5B5BA"))
        verify(Qt.colorEqual(title.color, "#F2F2F7"))
    }
}
