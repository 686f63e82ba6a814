import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "LoupeControls"
    when: windowShown
    visible: true
    width: 600
    height: 400

    property var reported: []
    property int clicks: 0

    PlayerSlider { id: slider; x: 50; y: 10; width: 200; height: 14; label: "Position"
                   onChanged: v => test.reported.push(v) }
    ToolbarIconButton { id: button; x: 10; y: 40; width: 28; height: 28; icon: "play"; label: "Play"
                        onClicked: test.clicks++ }
    LoupeViewTab { id: tab_a; x: 100; y: 40; width: 120; height: 32; icon: "picture"; label: "Picture"; selected: true }
    LoupeViewTab { id: tab_b; x: 230; y: 40; width: 120; height: 32; icon: "waveform"; label: "Audio" }
    LoupeViewTab { id: low_tab; x: 360; y: 40; width: 120; height: 10; icon: "waveform"; label: "Low" }

    function init() {
        StylePalette.set_color_scheme(2)
        mouseMove(test, 590, 390)
        test.reported = []
        test.clicks = 0
        slider.value = 0
        button.enabled = true
        button.active = false
    }

    function test_knob_follows_the_value_clamped_data() {
        return [ { tag: "quarter", value: 0.25, x: 43 }, { tag: "beyond the end", value: 1.7, x: 193 },
                 { tag: "before the start", value: -0.2, x: -7 } ]
    }
    function test_knob_follows_the_value_clamped(data) {
        slider.value = data.value
        compare(findChild(slider, "knob").x, data.x)
        compare(findChild(slider, "filled").width, data.x + 7)
    }

    function test_a_press_reports_without_writing_the_value_data() {
        return [ { tag: "past the end", x: 250, reported: 1 }, { tag: "before the start", x: -5, reported: 0 },
                 { tag: "middle", x: 50, reported: 0.25 } ]
    }
    function test_a_press_reports_without_writing_the_value(data) {
        slider.value = 0.5
        // The pointer area is the slider's; a press outside is a drag that started inside.
        mousePress(slider, 100, 7)
        mouseMove(slider, data.x, 7)
        mouseRelease(slider, data.x, 7)
        compare(test.reported[0], 0.5)
        compare(test.reported[test.reported.length - 1], data.reported)
        compare(slider.value, 0.5, "the host feeds the value back; the slider never writes it")
    }

    function test_slider_accessibility() {
        compare(slider.Accessible.role, Accessible.Slider)
        compare(slider.Accessible.name, "Position")
        compare(slider.minimumValue, 0)
        compare(slider.maximumValue, 1)
    }

    function test_toolbar_button_faces_data() {
        return [
            { tag: "active", active: true, enabled: true, hover: false, colour: "#E4E4E4" },
            { tag: "active under the pointer", active: true, enabled: true, hover: true, colour: "#E4E4E4" },
            { tag: "hovered", active: false, enabled: true, hover: true, colour: "#F0F0F0" },
            { tag: "disabled under the pointer", active: false, enabled: false, hover: true, colour: "transparent" },
        ]
    }
    function test_toolbar_button_faces(data) {
        button.active = data.active
        button.enabled = data.enabled
        if (data.hover) mouseMove(button, 10, 10)
        if (data.colour === "transparent") compare(button.color.a, 0)
        else compare(String(button.color).toUpperCase(), data.colour)
        compare(button.children[1].color, data.enabled ? Theme.text : Theme.text_disabled)
    }

    function test_toolbar_button_activate_only_while_enabled() {
        button.activate()
        compare(test.clicks, 1)
        button.enabled = false
        button.activate()
        mouseClick(button, 10, 10)
        compare(test.clicks, 1)
    }

    function test_view_tab_selection_data() {
        return [ { tag: "light", scheme: 2 }, { tag: "dark", scheme: 1 } ]
    }
    function test_view_tab_selection(data) {
        StylePalette.set_color_scheme(data.scheme)
        const bar = findChild(tab_a, "accent_bar")
        verify(bar.visible)
        compare(bar.x, 12)
        compare(bar.y, 30)
        compare(bar.width, 96)
        compare(bar.color, Theme.accent)
        verify(!findChild(tab_b, "accent_bar").visible)
        compare(tab_a.ink, Theme.text)
        compare(tab_b.ink, Theme.text_secondary)
        compare(tab_a.children[1].font.weight, 600)
        compare(tab_b.children[1].font.weight, 400)
        compare(findChild(tab_a, "icon").y, 8)
        compare(findChild(low_tab, "icon").y, 0, "a low tab never moves its icon above the top")
    }
}
