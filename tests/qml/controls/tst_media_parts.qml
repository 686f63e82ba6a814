import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "MediaParts"
    when: windowShown
    visible: true
    width: 700
    height: 300

    Item {
        id: host
        property int clicks: 0
        property int state: 0
        property bool allowed: true

        MediaActionButton { id: small; x: 10; y: 10; icon: "info"; label: "Info"; enabled: host.allowed
                            onClicked: host.clicks++ }
        MediaActionButton { id: large; x: 60; y: 10; size: 44; icon: "play"; label: "Play" }
        MediaActionButton { id: none; x: 120; y: 10; size: 0; icon: "play"; label: "Play"; onClicked: host.clicks++ }
        StateGlyph { id: glyph; x: 10; y: 70; tone: host.state }
        SourceCountBadge { id: badge; x: 40; y: 70; count: 0; icon: "picture"; unit: "photos" }
        SourceCountBadge { id: big_badge; x: 140; y: 70; count: 12345; icon: "video"; unit: "video" }
        SourceCountBadge { id: bare_badge; x: 260; y: 70; count: 3; unit: "audio" }
        MemoryCardGlyph { id: card; x: 10; y: 110 }
        BrowserStatusLine { id: status; x: 60; y: 110; width: 400; text: "12 items · 3 selected" }
        BrowserStatusLine { id: empty_status; x: 60; y: 150; width: 400 }
    }

    function init() {
        mouseMove(test, 690, 290)
        StylePalette.set_color_scheme(2)
        host.clicks = 0
        host.state = 0
        host.allowed = true
    }

    // MediaActionButton
    function test_action_button_geometry_data() {
        return [{ tag: "32", button: small, size: 32, icon: [8, 8, 16, 16] },
                { tag: "44", button: large, size: 44, icon: [11, 11, 22, 22] }]
    }
    function test_action_button_geometry(data) {
        const button = data.button
        compare([button.width, button.height, button.radius], [data.size, data.size, data.size / 2])
        const icon = button.children[0]
        compare([icon.x, icon.y, icon.width, icon.height], data.icon)
        verify(Qt.colorEqual(icon.color, "#FFFFFF"), "the pictogram is drawn white whatever its own colour")
        verify(Qt.colorEqual(button.color, "#A3000000"))
    }

    function test_action_button_resizes_with_its_size() {
        small.size = 44
        compare([small.children[0].x, small.children[0].width, small.radius], [11, 22, 22])
        small.size = 32
    }

    function test_action_button_click_and_accessible_action() {
        mouseClick(small)
        compare(host.clicks, 1)
        small.Accessible.pressAction()
        compare(host.clicks, 2)
        compare(small.Accessible.name, "Info")
        compare(small.Accessible.role, Accessible.Button)
        host.allowed = false
        small.Accessible.pressAction()
        mouseClick(small)
        compare(host.clicks, 2, "a disabled button does nothing, also for assistive technology")
    }

    function test_action_button_without_size_takes_no_clicks() {
        mouseClick(none, 0, 0)
        mouseClick(test, 120, 10)
        compare(host.clicks, 0)
    }

    function test_action_button_hover_keeps_the_translucent_black() {
        mouseMove(small, 16, 16)
        // Black has no value left to darken: the hovered colour is the same translucent black.
        verify(Qt.colorEqual(small.color, "#A3000000"))
    }

    // StateGlyph
    function test_state_glyph_data() {
        return [{ tag: "busy", state: Tone.Busy, icon: "", light: "", dark: "" },
                { tag: "done", state: Tone.Success, icon: "circled-check", light: "#1A7F37", dark: "#3FB950" },
                { tag: "paused", state: Tone.Warning, icon: "pause", light: "#8F5F00", dark: "#D29922" },
                { tag: "failed", state: Tone.Error, icon: "circled-cross", light: "#C62828", dark: "#FF6B5E" },
                { tag: "waiting", state: Tone.Idle, icon: "clock", light: "#5F5F64", dark: "#B5B5BA" }]
    }
    function test_state_glyph(data) {
        host.state = data.state
        const busy = findChild(glyph, "StateGlyphBusy")
        const icon = findChild(glyph, "StateGlyphIcon")
        compare(busy.active, data.state === Tone.Busy)
        compare(icon.active, data.state !== Tone.Busy)
        if (data.state === Tone.Busy) {
            compare(busy.item.indeterminate, true)
            compare([busy.item.width, busy.item.height], [16, 16])
            compare(busy.item.Accessible.role, Accessible.ProgressBar)
            return
        }
        compare(icon.item.source, data.icon)
        compare([icon.item.width, icon.item.height], [16, 16])
        verify(Qt.colorEqual(icon.item.color, data.light))
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(icon.item.color, data.dark), "a scheme switch re-tints at once")
    }

    // SourceCountBadge
    function test_count_badge() {
        compare(badge.accessible_label, "0 photos")
        compare(badge.Accessible.name, "0 photos")
        compare(badge.children[1].text, "0")
        compare(badge.width, Math.ceil(badge.children[1].implicitWidth) + 36)
        compare(badge.height, 24)
        compare(badge.radius, 12)
        compare([badge.children[0].x, badge.children[0].y], [8, 4])
        compare(badge.children[1].x, 28)
        verify(big_badge.width > badge.width, "five digits widen the badge")
        compare(big_badge.children[1].text, "12345")
        compare(big_badge.children[0].width, 16)
        compare(bare_badge.children[1].x, 28, "a badge without pictogram keeps the pictogram's room")
        verify(Qt.colorEqual(badge.color, "#E3EEFC"))
        verify(Qt.colorEqual(badge.border.color, "#0A5FC7"))
        verify(Qt.colorEqual(badge.children[0].color, "#1D1D1F"))
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(badge.color, "#1D3352"))
        verify(Qt.colorEqual(badge.border.color, "#3D8BFD"))
        verify(Qt.colorEqual(badge.children[0].color, "#F2F2F7"))
    }

    // MemoryCardGlyph
    function test_memory_card_pins() {
        compare([card.width, card.height], [38, 52])
        const pins = Array.from(card.children).filter(child => child.radius === 1)
        compare(pins.map(pin => pin.x), [9, 14.5, 20, 25.5])
        for (const pin of pins) {
            compare([pin.y, pin.width, pin.height], [6, 3, 8])
            verify(Qt.colorEqual(pin.color, "#5F5F64"))
        }
        verify(pins[3].x + pins[3].width <= 27 + (pins[3].y - 1.5), "the last pin stays left of the cut corner")
        const path = card.children[0].data[0]
        verify(Qt.colorEqual(path.fillColor, "#FFFFFF"))
        verify(Qt.colorEqual(path.strokeColor, "#808080"))
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(pins[0].color, "#B5B5BA"))
        verify(Qt.colorEqual(path.fillColor, "#3A3A3C"))
        verify(Qt.colorEqual(path.strokeColor, "#8E8E93"))
        compare(Array.from(card.children).filter(child => child.radius === 1)[0], pins[0], "the same pins, recoloured")
    }

    // BrowserStatusLine
    function test_status_line_data() {
        return [{ tag: "light", scheme: 2, strip: "#F5F5F5", line: "#D1D1D1", text: "#5F5F64" },
                { tag: "dark", scheme: 1, strip: "#1C1C1E", line: "#38383A", text: "#B5B5BA" }]
    }
    function test_status_line(data) {
        StylePalette.set_color_scheme(data.scheme)
        compare(status.height, 24)
        compare(empty_status.height, 24, "an empty text keeps the strip")
        verify(Qt.colorEqual(status.color, data.strip))
        const line = status.children[0]
        compare([line.x, line.y, line.width, line.height], [0, 0, 400, 1])
        verify(Qt.colorEqual(line.color, data.line))
        const label = status.children[1]
        compare([label.x, label.width, label.height, label.font.pixelSize], [12, 376, 24, 12])
        verify(Qt.colorEqual(label.color, data.text))
        compare(label.text, "12 items · 3 selected")
    }
}
