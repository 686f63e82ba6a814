import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "LoupeStripCell"
    when: windowShown
    visible: true
    width: 800
    height: 400

    property var events: []
    property bool compact: false
    property int current: 1

    function record(fields) {
        const base = { index: 0, kind: 0, name: "A001.MOV", line1: "A001 · 25 fps", duration: "", extension: "MOV",
                       thumbnail: Fixture.image(1, 1, "#000000"), has_thumbnail: false, peaks: [],
                       has_peaks: false, color_label: 0, rating: 0, selected: false }
        for (const key in fields) base[key] = fields[key]
        return base
    }

    ListModel { id: strip }

    Item {
        id: strip_view
        width: 800
        height: 200
        Repeater {
            id: cells
            model: strip
            LoupeStripCell {
                compact: test.compact
                current_index: test.current
                onClicked: test.events.push("clicked " + index)
                onRating_changed: value => test.events.push("rating " + index + " " + value)
                onLabel_clicked: test.events.push("label " + index)
            }
        }
    }

    Component {
        id: lone_cell
        LoupeStripCell {}
    }

    function init() {
        StylePalette.set_color_scheme(2)
        strip.clear()
        for (let i = 0; i < 4; ++i) strip.append(record({ index: i, line1: "A00" + i + " · 25 fps" }))
        test.events = []
        test.compact = false
        test.current = 1
    }

    function cell(i) { return cells.itemAt(i) }

    function test_cells_stand_158_apart_after_12_data() {
        return [ { tag: "first", index: 0, x: 12 }, { tag: "fourth", index: 3, x: 486 } ]
    }
    function test_cells_stand_158_apart_after_12(data) {
        compare(cell(data.index).x, data.x)
        compare(cell(data.index).y, 12)
        compare(cell(data.index).width, 150)
    }

    function test_compact_cards_are_70_high_without_a_picture_data() {
        return [ { tag: "normal", compact: false, height: 168, picture: true, name_y: 92 },
                 { tag: "compact", compact: true, height: 70, picture: false, name_y: 4 } ]
    }
    function test_compact_cards_are_70_high_without_a_picture(data) {
        test.compact = data.compact
        const c = cell(0)
        compare(c.height, data.height)
        compare(findChild(c, "picture").item !== null, data.picture)
        compare(findChild(c, "name_row").y, data.name_y)
        compare(findChild(c, "name_row").height, 16)
    }

    function test_picture_alternatives_data() {
        return [
            { tag: "thumbnail and peaks", has_thumbnail: true, has_peaks: true, shown: "thumbnail" },
            { tag: "peaks only", has_thumbnail: false, has_peaks: true, shown: "waveform" },
            { tag: "neither", has_thumbnail: false, has_peaks: false, shown: "kind_icon" },
        ]
    }
    function test_picture_alternatives(data) {
        const c = createTemporaryObject(lone_cell, test, record({
            has_thumbnail: data.has_thumbnail, has_peaks: data.has_peaks, peaks: [0.5, 1],
            thumbnail: Fixture.image(160, 90, "#FF0000") }))
        const picture = findChild(c, "picture").item
        for (const name of ["thumbnail", "waveform", "kind_icon"])
            compare(findChild(picture, name).item !== null, name === data.shown, name)
        compare(picture.color, data.has_thumbnail ? Qt.rgba(0, 0, 0, 0) : Theme.backdrop)
        if (data.shown === "kind_icon") {
            const icon = findChild(picture, "kind_icon")
            compare(icon.x, 55)
            compare(icon.y, 28)
            compare(icon.width, 24)
        }
    }

    function test_waveform_bars_data() {
        return [ { tag: "252 peaks", count: 252, pitch: 0.5, width: 1 },
                 { tag: "3 peaks", count: 3, pitch: 42, width: 28 },
                 { tag: "none", count: 0, pitch: 126, width: 84 } ]
    }
    function test_waveform_bars(data) {
        const peaks = []
        for (let i = 0; i < data.count; ++i) peaks.push(i % 2 ? 0 : 0.5)
        const c = createTemporaryObject(lone_cell, test, record({ has_peaks: true, peaks: peaks }))
        const bars = findChild(findChild(c, "picture").item, "waveform").item
        compare(bars.width, 126)
        compare(bars.height, 56)
        compare(bars.pitch, data.pitch)
        compare(bars.bar_width, data.width)
        if (data.count >= 2) {
            const second = bars.children[1]
            compare(second.x, data.pitch)
            compare(second.height, 1, "a value of 0 still draws 1 px")
            compare(bars.children[0].height, 28)
            compare(bars.children[0].y, 14)
        }
    }

    function test_kind_word_data() {
        return [ { tag: "0", kind: 0, word: "Photo", icon: "picture" },
                 { tag: "1", kind: 1, word: "Video", icon: "video" },
                 { tag: "2", kind: 2, word: "Audio", icon: "waveform" },
                 { tag: "3", kind: 3, word: "Photo", icon: "picture" },
                 { tag: "-1", kind: -1, word: "Photo", icon: "picture" } ]
    }
    function test_kind_word(data) {
        strip.setProperty(0, "kind", data.kind)
        compare(findChild(cell(0), "kind_word").text, data.word)
        compare(cell(0).kind_icon, data.icon)
    }

    function test_badge_shows_the_duration_or_else_the_file_types() {
        strip.setProperty(0, "duration", "00:12")
        compare(cell(0).badge_text, "00:12")
        strip.setProperty(0, "duration", "")
        compare(cell(0).badge_text, "MOV")
    }

    // Colours are compared channel by channel: a darkened colour may round either way by one step.
    function compare_colour(actual, expected, what) {
        const wanted = Qt.color(expected)
        for (const channel of ["r", "g", "b", "a"])
            verify(Math.abs(actual[channel] - wanted[channel]) <= 1 / 255,
                   what + " " + channel + ": " + actual + " is not " + expected)
    }

    function test_card_and_chip_colours_data() {
        return [ { tag: "light", scheme: 2, current: "#D1D1D1", other: "#80F0F0F0", chip: "#C5C5C5" },
                 { tag: "dark", scheme: 1, current: "#38383A", other: "#80444446", chip: "#353537" } ]
    }
    function test_card_and_chip_colours(data) {
        StylePalette.set_color_scheme(data.scheme)
        strip.setProperty(0, "selected", true)
        strip.setProperty(1, "selected", true)
        compare_colour(cell(1).children[0].color, data.current, "current card")
        compare_colour(cell(0).children[0].color, data.other, "other card")
        compare_colour(findChild(cell(1), "name_row").color, data.chip, "selected chip of the current card")
        compare_colour(findChild(cell(0), "name_row").color, data.chip, "selected chip of another card")
        compare(findChild(cell(2), "name_row").color.a, 0, "an unselected chip is clear")
        compare(findChild(findChild(cell(0), "name_row"), "line1").color, Theme.text)
    }

    function test_current_card_is_solid_and_framed() {
        verify(findChild(cell(1), "current_frame").visible)
        compare(findChild(cell(1), "current_frame").border.width, 3)
        compare(cell(1).children[0].color.a, 1)
        verify(!findChild(cell(0), "current_frame").visible)
        const first = cell(0)
        test.current = 0
        compare(cell(0), first, "the card is kept, not made again")
        verify(findChild(cell(0), "current_frame").visible)
        compare(cell(0).children[0].color.a, 1)
        verify(!findChild(cell(1), "current_frame").visible)
        compare(cell(1).children[0].color.a, 0.5)
    }

    function test_chip_shows_the_first_template_line() {
        compare(findChild(cell(2), "line1").text, "A002 · 25 fps")
        strip.setProperty(2, "line1", "A002 · ISO 800")
        compare(findChild(cell(2), "line1").text, "A002 · ISO 800")
    }

    function test_callbacks_carry_their_cell() {
        mouseClick(cell(2), 75, 150)
        const rating = findChild(cell(2), "rating")
        mouseClick(rating, 15 * 3 + 6, 6)
        mouseClick(findChild(cell(3), "color_label"), 12, 6)
        compare(test.events, ["clicked 2", "rating 2 4", "label 3"])
    }
}
