import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "PrefsPieces"
    when: windowShown
    visible: true
    width: 600
    height: 400

    Item {
        id: host
        property int page: 0
        property int tab_clicks: 0
        property string days: "30"
        property var typed: []
        property int button_clicks: 0

        PrefsPageTab { id: tab; x: 10; y: 10; icon: "folder"; label: "General"; selected: host.page === 0
                       onClicked: { host.page = 0; host.tab_clicks++ } }
        PrefsPageTab { id: other_tab; x: 100; y: 10; icon: "cloud"; label: "Cloud" }
        PrefsPageTab { id: long_tab; x: 190; y: 10; icon: "cloud"; label: "A caption far too long for the tab" }
        UnitNumberField { id: unit_field; x: 10; y: 80; width: 300; unit: "days"; value_text: host.days
                          onEdited: text => { host.days = text; host.typed.push(text) } }
        PrefsNote { id: note; x: 10; y: 130; width: 200; text: "Changes to the location take effect on relaunch." }
        PrefsSectionTitle { id: title; x: 10; y: 200; width: 80; text: "When a camera card is mounted" }
        TextButton { id: text_button; x: 10; y: 230; width: 160; text: "Reset to defaults"
                     onClicked: host.button_clicks++ }
    }

    function init() {
        StylePalette.set_color_scheme(2)
        mouseMove(test, 590, 390)
        host.page = 0
        host.tab_clicks = 0
        host.days = "30"
        host.typed = []
        host.button_clicks = 0
        unit_field.enabled = true
        note.enabled = true
        text_button.enabled = true
    }

    function test_page_tab_background_data() {
        return [
            { tag: "selected light", scheme: 2, page: 0, hover: false, colour: "#E4E4E4", ink: "#0A5FC7" },
            { tag: "selected keeps its fill under the pointer", scheme: 2, page: 0, hover: true, colour: "#E4E4E4",
              ink: "#0A5FC7" },
            { tag: "hovered light", scheme: 2, page: 1, hover: true, colour: "#F0F0F0", ink: "#1D1D1F" },
            { tag: "selected dark", scheme: 1, page: 0, hover: false, colour: "#1D3352", ink: "#5C9DFF" },
            { tag: "hovered dark", scheme: 1, page: 1, hover: true, colour: "#444446", ink: "#F2F2F7" },
            { tag: "plain", scheme: 2, page: 1, hover: false, colour: "transparent", ink: "#1D1D1F" },
        ]
    }
    function test_page_tab_background(data) {
        StylePalette.set_color_scheme(data.scheme)
        host.page = data.page
        if (data.hover) mouseMove(tab, 40, 20)
        if (data.colour === "transparent") compare(tab.color.a, 0)
        else compare(String(tab.color).toUpperCase(), data.colour)
        compare(String(tab.ink).toUpperCase(), data.ink)
        compare(String(tab.children[0].color).toUpperCase(), data.ink, "the pictogram")
        compare(String(tab.children[1].color).toUpperCase(), data.ink, "the caption")
        compare(tab.Accessible.selected, data.page === 0)
    }

    // The selected tab's caption reads against its fill in both schemes (4.5:1, as for small text).
    function test_page_tab_caption_contrast_data() {
        return [{ tag: "light", scheme: 2 }, { tag: "dark", scheme: 1 }]
    }
    function test_page_tab_caption_contrast(data) {
        StylePalette.set_color_scheme(data.scheme)
        const luminance = c => {
            const linear = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
            return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b)
        }
        const [light, dark] = [luminance(tab.ink), luminance(tab.color)].sort((a, b) => b - a)
        const ratio = (light + 0.05) / (dark + 0.05)
        verify(ratio >= 4.5, `the caption ${tab.ink} on ${tab.color} reads at ${ratio.toFixed(2)}:1`)
    }

    function test_page_tab_unselected_under_the_pointer_shows_hover_at_once() {
        mouseMove(tab, 40, 20)
        host.page = 3
        compare(String(tab.color).toUpperCase(), "#F0F0F0")
    }

    function test_page_tab_geometry() {
        compare(tab.width, 88)
        compare(tab.height, 56)
        const icon = tab.children[0]
        compare(icon.x, 33)
        compare(icon.width, 22)
        const caption = tab.children[1]
        // Icon, 3 px, caption: centred as one block.
        compare(caption.y, icon.y + 25)
        fuzzyCompare(icon.y, (56 - (caption.height + 25)) / 2, 0.5)
        compare(caption.font.pixelSize, 12)
        compare(long_tab.width, 88, "a long caption never widens the tab")
        verify(long_tab.children[1].width <= 88)
        verify(long_tab.children[1].truncated)
    }

    function test_page_tab_click_asks_once_and_never_selects_itself() {
        mouseClick(other_tab, 40, 20)
        verify(!other_tab.selected)
        mouseClick(tab, 40, 20)
        compare(host.tab_clicks, 1)
    }

    function test_unit_field_geometry_data() {
        return [ { tag: "short", unit: "days" }, { tag: "long", unit: "MB free on the cache volume" } ]
    }
    function test_unit_field_geometry(data) {
        unit_field.unit = data.unit
        const field = unit_field.children[0], unit = unit_field.children[1]
        compare(field.width, 90)
        compare(field.height, 32)
        compare(unit.x, 98)
        compare(unit.text, data.unit)
        compare(unit_field.implicitWidth, 98 + Math.ceil(unit.implicitWidth))
        compare(unit_field.implicitHeight, 32)
        unit_field.unit = "days"
    }

    function test_unit_field_reports_every_keystroke_unchecked() {
        const field = unit_field.children[0]
        mouseClick(field, 40, 16)
        keyClick(Qt.Key_End)
        keyClick("x")
        keyClick(Qt.Key_Backspace)
        compare(host.typed, ["30x", "30"])
    }

    function test_unit_field_disabled_greys_both() {
        unit_field.enabled = false
        const field = unit_field.children[0], unit = unit_field.children[1]
        verify(!field.enabled)
        compare(unit.color, Theme.text_disabled)
        unit_field.enabled = true
        compare(unit.color, Theme.text)
    }

    function test_note_wraps_and_dims() {
        compare(note.font.pixelSize, 12)
        verify(note.lineCount > 1, "a long note wraps")
        verify(note.height > 20)
        compare(note.color, Theme.text_secondary)
        note.enabled = false
        compare(note.color, Theme.text_disabled)
        compare(note.text, "Changes to the location take effect on relaunch.")
    }

    function test_section_title_elides() {
        compare(title.font.weight, 600)
        compare(title.font.pixelSize, 13)
        verify(title.truncated)
    }

    function test_text_button_data() {
        return [ { tag: "enabled", enabled: true, clicks: 1 }, { tag: "disabled", enabled: false, clicks: 0 } ]
    }
    function test_text_button(data) {
        text_button.enabled = data.enabled
        mouseMove(text_button, 10, 10)
        compare(text_button.color, data.enabled ? Theme.surface_hover : Qt.rgba(0, 0, 0, 0))
        mouseClick(text_button, 10, 10)
        compare(host.button_clicks, data.clicks)
        compare(text_button.height, 32)
    }
}
