import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "KeywordFieldRow"
    when: windowShown
    visible: true
    width: 600
    height: 400

    property var events: []
    property bool owner_takes: false
    property var offered: ["Sunset", "Sunrise", "Sun"]

    KeywordFieldRow {
        id: row
        x: 10
        y: 10
        width: 400
        keywords: ["Beach", "Dusk"]
        suggestions: test.offered
        keyword_input_changed: text => { test.events.push("input " + text); return test.owner_takes }
        onKeyword_committed: text => test.events.push("commit " + text)
        onSuggestion_picked: index => test.events.push("pick " + index)
        onRemove_keyword: index => test.events.push("remove " + index)
    }

    function input() { return findChild(row, "input") }

    function init() {
        StylePalette.set_color_scheme(2)
        row.keywords = ["Beach", "Dusk"]
        row.width = 400
        row.enabled = true
        test.offered = ["Sunset", "Sunrise", "Sun"]
        test.owner_takes = false
        input().text = ""
        row.highlighted_suggestion = -1
        mouseClick(row, 390, 14)
        test.events = []
    }

    function type(text) { for (const c of text) keyClick(c) }

    function test_backspace_on_empty_removes_the_last_chip_only() {
        keyClick(Qt.Key_Backspace)
        compare(test.events, ["remove 1"])
        type("a")
        keyClick(Qt.Key_Backspace)
        compare(test.events, ["remove 1", "input a", "input "], "a character goes first, no chip with it")
        row.keywords = []
        test.events = []
        keyClick(Qt.Key_Backspace)
        compare(test.events, [])
    }

    function test_arrows_move_the_highlight_within_bounds_data() {
        return [
            { tag: "down", keys: [Qt.Key_Down], highlight: 0 },
            { tag: "down past the end stays", keys: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Down], highlight: 2 },
            { tag: "up from the first leaves none", keys: [Qt.Key_Down, Qt.Key_Up], highlight: -1 },
            { tag: "up again stays at none", keys: [Qt.Key_Up, Qt.Key_Up], highlight: -1 },
        ]
    }
    function test_arrows_move_the_highlight_within_bounds(data) {
        type("S")
        for (const key of data.keys) keyClick(key)
        compare(row.highlighted_suggestion, data.highlight)
        compare(input().text, "S")
    }

    function test_arrows_without_suggestions_do_nothing() {
        keyClick(Qt.Key_Down)
        compare(row.highlighted_suggestion, -1)
        test.offered = []
        type("x")
        keyClick(Qt.Key_Down)
        compare(row.highlighted_suggestion, -1)
        verify(findChild(row, "suggestions").item === null)
    }

    function test_escape_clears_and_reports_empty() {
        type("Su")
        keyClick(Qt.Key_Down)
        test.events = []
        keyClick(Qt.Key_Escape)
        compare(input().text, "")
        compare(row.highlighted_suggestion, -1)
        compare(test.events, ["input "])
        verify(findChild(row, "suggestions").item === null)
    }

    function test_enter_data() {
        return [
            { tag: "typed text", text: "Sea", downs: 0, shrink: false, events: ["commit Sea", "input "] },
            { tag: "highlighted suggestion", text: "Su", downs: 2, shrink: false, events: ["pick 1", "input "] },
            { tag: "a stale highlight commits the text", text: "Su", downs: 3, shrink: true, events: ["commit Su", "input "] },
        ]
    }
    function test_enter(data) {
        type(data.text)
        for (let i = 0; i < data.downs; ++i) keyClick(Qt.Key_Down)
        if (data.shrink) test.offered = ["Sunset"]
        test.events = []
        keyClick(Qt.Key_Return)
        compare(test.events, data.events)
        compare(input().text, "")
        compare(row.highlighted_suggestion, -1)
    }

    function test_enter_on_empty_input_data() {
        return [ { tag: "no highlight", highlight: -1, events: [] }, { tag: "highlight", highlight: 0, events: ["pick 0", "input "] } ]
    }
    function test_enter_on_empty_input(data) {
        row.highlighted_suggestion = data.highlight
        keyClick(Qt.Key_Return)
        compare(test.events, data.events)
    }

    function test_owner_answer_true_clears_the_input() {
        type("ab")
        compare(input().text, "ab")
        test.owner_takes = true
        type("c")
        compare(input().text, "")
        compare(test.events, ["input a", "input ab", "input abc"])
    }

    function test_a_click_on_a_suggestion_picks_exactly_it() {
        type("Su")
        keyClick(Qt.Key_Down)
        const strip = findChild(row, "suggestions").item
        const chip = strip.children[2]  // the label, then the chips
        compare(chip.text, "Sunrise")
        test.events = []
        mouseClick(chip, 10, 11)
        compare(test.events, ["pick 1", "input "])
        compare(input().text, "")
        verify(input().activeFocus)
    }

    function test_the_hint_shows_only_in_an_empty_box() {
        const hint = findChild(row, "hint")
        verify(!hint.visible, "keywords present")
        row.keywords = []
        verify(hint.visible)
        compare(hint.text, "Type a keyword, then Enter")
        type("x")
        verify(!hint.visible)
    }

    function test_the_input_takes_the_rest_of_its_line_or_a_line_of_its_own_data() {
        return [ { tag: "room left", width: 400, alone: false }, { tag: "less than 120 left", width: 240, alone: true } ]
    }
    function test_the_input_takes_the_rest_of_its_line_or_a_line_of_its_own(data) {
        row.width = data.width
        const area = findChild(row, "input_area")
        tryVerify(() => area.width >= 120)
        if (data.alone) {
            compare(area.width, data.width - 8)
            tryCompare(area, "x", 0)
            verify(area.y >= 28)
        } else {
            tryVerify(() => area.x > 0)
            compare(area.x + area.width, data.width - 8, "it fills its line")
            compare(area.y, 0)
        }
    }

    function test_disabled_box_has_no_remove_buttons() {
        row.enabled = false
        compare(row.border.color, Theme.border)
        const chip = findChild(row, "remove_button")
        compare(chip.item, null)
    }

    function test_set_input_selection_takes_qt_positions() {
        row.set_input_text("🌅 Sunset")
        input().forceActiveFocus()
        row.set_input_selection(3, 9)
        compare(input().selectedText, "Sunset", "the sunrise takes two UTF-16 units, not four bytes")
    }

    function test_border_grows_with_focus() {
        compare(row.border.width, 2)
        compare(row.border.color, Theme.accent)
        input().focus = false
        test.forceActiveFocus()
        compare(row.border.width, 1)
    }
}
