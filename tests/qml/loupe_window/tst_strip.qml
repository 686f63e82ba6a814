import QtQuick
import QtTest
import Reelwarden

LoupeTestCase {
    name: "LoupeStrip"

    function init() { make_loupe() }

    function cards(count) {
        const list = []
        for (let i = 0; i < count; ++i) list.push({ index: i, kind: 0, line1: "IMG_" + i + ".JPG" })
        return list
    }
    function view() { return part("strip_view") }
    function fill(count) {
        Fixture.set_strip(cards(count))
        LoupeWindowState.item_count = count
    }
    function card_at(index) {
        const children = part("strip_cards").children
        for (let i = 0; i < children.length; ++i)
            if (children[i].index === index && children[i].line1 !== undefined) return children[i]
        return null
    }

    function test_an_empty_strip() {
        compare(view().contentWidth, 24)
        compare(part("strip").first_visible, 0)
        compare(part("strip").last_visible, -1)
    }

    // At creation the range is reported once; an empty strip reports 0, −1.
    function test_range_reported_at_creation() {
        make_second_window()
        tryCompare(Fixture, "calls", ["strip_range_changed 0 -1"])
        wait(50)
        compare(calls(), ["strip_range_changed 0 -1"])
    }

    function test_range_follows_count_and_scrolling() {
        fill(40)
        compare(view().contentWidth, 40 * 158 - 8 + 24)
        tryCompare(Fixture, "calls", ["strip_range_changed 0 6"])
        view().contentX = 158 * 10
        tryCompare(Fixture, "calls", ["strip_range_changed 0 6", "strip_range_changed 9 16"])
        view().contentX = 158 * 10 + 2  // the same cards: nothing more
        wait(50)
        compare(calls().length, 2)
        fill(12)  // first and last both move back: one report with both
        view().contentX = 0
        tryCompare(Fixture, "calls", ["strip_range_changed 0 6", "strip_range_changed 9 16", "strip_range_changed 0 6"])
    }

    // The model holds the records near the view; the strip tells a screen reader every item as a column of
    // its one row, and gives the cards made at their item's place.
    function test_the_strip_tells_every_item() {
        Fixture.set_strip(cards(15).slice(5))
        LoupeWindowState.item_count = 61
        const strip = part("strip_cards")
        compare(strip.accessible_row_count(), 1)
        compare(strip.accessible_column_count(), 61)
        compare(strip.accessible_cell_at(0, 7), card_at(7))
        verify(card_at(7) !== null)
        compare(strip.accessible_cell_at(0, 2), null)  // not made
        compare(strip.accessible_cell_at(0, 20), null)
        compare(strip.accessible_cell_at(1, 7), null)
        LoupeWindowState.item_count = 0
        compare(strip.accessible_row_count(), 0)
    }

    function test_scroll_to_current_data() {
        return [
            { tag: "visible: unchanged", start: 0, current: 3, after: 0 },
            { tag: "hidden right: 12 after it", start: 0, current: 20, after: 20 * 158 + 12 + 150 + 12 - 1014 },
            { tag: "hidden left: 12 before it", start: 158 * 30, current: 5, after: 5 * 158 },
            { tag: "partly hidden left", start: 5 * 158 + 50, current: 5, after: 5 * 158 },
        ]
    }
    function test_scroll_to_current(data) {
        fill(40)
        compare(view().width, 1014)
        LoupeWindowState.current_index = 0
        view().contentX = data.start
        LoupeWindowState.current_index = data.current
        compare(view().contentX, data.after)
        view().contentX = data.start
        LoupeWindowState.scroll_strip_to_current()
        compare(view().contentX, data.after)
    }

    // Cards stand at their record's index, and the calls carry it.
    function test_card_clicks_carry_the_records_index() {
        Fixture.set_strip([{ index: 7, kind: 0, line1: "G.JPG" }, { index: 8, kind: 1, line1: "H.MOV" }])
        LoupeWindowState.item_count = 20
        view().contentX = 158 * 6
        const card = card_at(7)
        verify(card)
        compare(card.x, 12 + 158 * 7)
        const field = createTemporaryQmlObject("import QtQuick; TextInput { width: 80; height: 20 }", loupe.contentItem)
        field.forceActiveFocus()
        Fixture.clear()
        mouseClick(card, 75, 40)
        verify(loupe.key_target.activeFocus)
        mouseClick(findChild(card, "rating"), 15 * 3 + 6, 6)
        mouseClick(findChild(card, "color_label"))
        compare(calls(), ["open_item 7", "set_item_rating 7 4", "cycle_color_label 7"])
    }

    function test_current_card_follows_the_index() {
        fill(3)
        LoupeWindowState.current_index = 1
        verify(card_at(1).is_current)
        verify(!card_at(0).is_current)
        LoupeWindowState.current_index = 5
        verify(!card_at(1).is_current && !card_at(2).is_current)
    }

    function test_list_mode_switches() {
        fill(40)
        LoupeWindowState.current_index = 25
        view().contentX = 0
        const field = createTemporaryQmlObject("import QtQuick; TextInput { width: 80; height: 20 }", loupe.contentItem)
        field.forceActiveFocus()
        mouseClick(part("list_mode"))
        verify(LoupeWindowState.list_mode)
        verify(loupe.key_target.activeFocus)
        tryCompare(part("strip"), "height", 108)
        compare(view().contentHeight, 94)
        compare(card_at(25).height, 70)
        compare(view().contentX, 25 * 158 + 12 + 150 + 12 - 1014, "the current card is brought into view")
        mouseClick(part("thumbnails_mode"))
        verify(!LoupeWindowState.list_mode)
        tryCompare(part("strip"), "height", 206)
        compare(view().contentHeight, 192)
        compare(card_at(25).height, 168)
    }
}
