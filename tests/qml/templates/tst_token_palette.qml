import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "TokenPalette"
    when: windowShown
    visible: true
    width: 900
    height: 400

    TokenPalette {
        id: palette
        width: 420
        property var tokens: []
        onInsert_token: token => tokens.push(token)
    }

    function chips() {
        const all = findChild(palette, "chips").children
        const result = []
        for (let i = 0; i < all.length; ++i) if (all[i].text !== undefined) result.push(all[i])
        return result
    }
    function chip(label) { return chips().find(c => c.text === label) }

    function init() {
        mouseMove(test, 890, 390)
        StylePalette.set_color_scheme(2)
        palette.tokens = []
        palette.width = 420
    }

    function test_height_follows_the_rows_data() {
        return [{ tag: "one row", width: 1600 }, { tag: "narrow", width: 420 }, { tag: "narrower", width: 260 }]
    }
    function test_height_follows_the_rows(data) {
        palette.width = data.width
        const flow = findChild(palette, "chips")
        tryVerify(() => !isPolishScheduled(flow))
        const tops = new Set(chips().map(c => c.y))
        const header = palette.children[0].children[0].height
        compare(palette.implicitHeight, header + 8 + tops.size * 28 + (tops.size - 1) * 8)
        if (data.width === 1600) compare(tops.size, 1)
        for (const c of chips()) verify(c.x + c.width <= Math.max(data.width, c.width), c.text)
    }

    function test_chips_report_their_tokens_in_order() {
        compare(chips().map(c => c.text), ["Source name", "Project", "Counter", "Year", "Year (2 digits)", "Month",
                                           "Month name", "Month abbreviation", "Day", "Hour", "Filename", "Extension",
                                           "Camera folder", "Camera model"])
        mouseClick(chip("Month abbreviation"))
        mouseClick(chip("Counter"))
        mouseClick(chip("Counter"))
        chip("Camera model").Accessible.pressAction()
        compare(palette.tokens, ["{monthabbr}", "{counter}", "{counter}", "{model}"])
        compare(chip("Year").Accessible.name, "Insert Year")
        compare(chip("Year").height, 28)
        compare(chip("Year").width, Math.ceil(chip("Year").children[0].implicitWidth) + 24)
    }

    function test_chip_fills_data() {
        return [{ tag: "light hover", scheme: 2, press: false, fill: "#F0F0F0" },
                { tag: "light pressed", scheme: 2, press: true, fill: "#E4E4E4" },
                { tag: "dark hover", scheme: 1, press: false, fill: "#444446" },
                { tag: "dark pressed", scheme: 1, press: true, fill: "#4E4E50" }]
    }
    function test_chip_fills(data) {
        StylePalette.set_color_scheme(data.scheme)
        const year = chip("Year")
        verify(Qt.colorEqual(year.color, "#00000000"), "transparent at rest")
        mouseMove(year, 4, 14)
        if (data.press) mousePress(year, 4, 14)
        verify(Qt.colorEqual(year.color, data.fill), `${year.color}`)
        verify(Qt.colorEqual(year.border.color, data.scheme === 2 ? "#808080" : "#8E8E93"))
        if (data.press) {
            mouseMove(test, 890, 390)
            mouseRelease(test, 890, 390)
            compare(palette.tokens, [], "released outside: no click")
        }
    }
}
