import QtQuick
import QtTest
import Reelwarden

// The Contact sheet page on the real state object, with the program's own token insertion and
// previews: where a chip's token goes and where the cursor then is, the kind switch, and the line
// count's fields and preview lines.
TestCase {
    id: test
    name: "ContactSheetPage"
    when: windowShown
    visible: true
    width: 1040
    height: 634

    readonly property var state: PreferencesWindowState

    Loader {
        id: loader
        width: 1040
        height: 634
        source: "qrc:/Reelwarden/ui/preferences/ContactSheetPage.qml"
    }

    function part(name) { return findChild(loader.item, name) }
    function field(line) { return part("Line" + line) }
    function chip(caption) {
        part("TokenChips").forceLayout()  // new chips are placed at the flow's next layout
        const chips = part("TokenChips").children
        for (let i = 0; i < chips.length; ++i)
            if (chips[i].text === caption) return chips[i]
        return null
    }
    function lines() { return [state.text_line_1, state.text_line_2, state.text_line_3] }

    function init() {
        state.text_kind = 0
        state.cell_lines_choice = 2
        state.text_line_1 = "a"
        state.text_line_2 = "b"
        state.text_line_3 = "c"
        state.current_text_line = 1
        Fixture.set_tokens(0)
        Fixture.clear_calls()
    }

    // The line edited last receives the token only while the count includes it.
    function test_the_chip_goes_to_the_line_edited_last_while_it_is_shown_data() {
        const cases = []
        for (let last = 1; last <= 3; ++last)
            for (let count = 1; count <= 3; ++count)
                cases.push({ tag: "line " + last + " of " + count, last: last, count: count,
                             target: last <= count ? last : 1 })
        return cases
    }
    function test_the_chip_goes_to_the_line_edited_last_while_it_is_shown(data) {
        state.cell_lines_choice = data.count - 1
        state.current_text_line = data.last
        for (let line = 1; line <= 3; ++line) field(line).place_cursor(0)
        mouseClick(chip("Capture date"))
        const expected = ["a", "b", "c"]
        expected[data.target - 1] = "{date}" + expected[data.target - 1]
        compare(lines(), expected)
        compare(Fixture.calls, ["setting_edited"])
        verify(field(data.target).has_focus)
        compare(field(data.target).cursor_position, "{date}".length)
    }

    function test_insertion_at_the_cursor_data() {
        return [
            { tag: "start", text: "IMG.jpg", cursor: 0, expected: "{iso}IMG.jpg", caret: 5 },
            { tag: "end", text: "IMG", cursor: 3, expected: "IMG{iso}", caret: 8 },
            { tag: "inside a surrogate pair", text: "a\u{1F600}b", cursor: 2, expected: "a{iso}\u{1F600}b", caret: 6 },
            { tag: "after a surrogate pair", text: "a\u{1F600}b", cursor: 3, expected: "a\u{1F600}{iso}b", caret: 8 },
        ]
    }
    function test_insertion_at_the_cursor(data) {
        state.text_line_1 = data.text
        field(1).place_cursor(data.cursor)
        mouseClick(chip("ISO"))
        compare(state.text_line_1, data.expected)
        verify(field(1).has_focus)
        compare(field(1).cursor_position, data.caret)
    }

    function test_a_cursor_past_the_end_appends() {
        compare(state.insert_token("IMG", 99, "{iso}"), "IMG{iso}")
        compare(state.insert_token("IMG", -4, "{iso}"), "{iso}IMG")
    }

    function test_twice_in_a_row_the_second_follows_the_first() {
        state.text_line_2 = "x"
        field(2).focus_at(1)
        compare(state.current_text_line, 2, "gaining the focus makes it the current line")
        mouseClick(chip("Filename"))
        mouseClick(chip("Filename"))
        compare(state.text_line_2, "x{filename}{filename}")
        compare(field(2).cursor_position, 21)
        keyClick("!")
        compare(state.text_line_2, "x{filename}{filename}!", "typing goes on at the cursor")
        compare(Fixture.calls, ["setting_edited", "setting_edited", "setting_edited"])
    }

    function test_an_edit_makes_its_line_current_and_is_reported_once() {
        field(3).focus_at(1)
        field(1).focus_at(1)
        compare(state.current_text_line, 1)
        field(3).set_text("c2")
        compare(state.text_line_3, "c2")
        compare(state.current_text_line, 3)
        compare(Fixture.calls, ["setting_edited"])
        compare(part("Preview3").item.text, state.text_line_preview("c2", 0))
    }

    function test_the_kind_switch_only_asks_the_controller() {
        const kind = part("TextKind")
        mouseClick(kind, kind.width * 0.5, 16)
        compare(Fixture.calls, ["text_kind_chosen 1"])
        compare(state.text_kind, 0, "the controller switches the kind")
        compare(lines(), ["a", "b", "c"], "and the lines")
        state.text_kind = 2
        compare(kind.current_index, 2)
        compare(part("KindIcon").source, "media-audio")
    }

    function test_the_line_count_enables_fields_and_previews_data() {
        return [{ tag: "1", choice: 0 }, { tag: "2", choice: 1 }, { tag: "3", choice: 2 }]
    }
    function test_the_line_count_enables_fields_and_previews(data) {
        state.cell_lines_choice = data.choice
        const count = data.choice + 1
        verify(field(1).enabled)
        compare(field(2).enabled, count > 1)
        compare(field(3).enabled, count > 2)
        compare(part("Preview2").item !== null, count > 1)
        compare(part("Preview3").item !== null, count > 2)
        compare(field(3).text, "c", "a hidden line keeps its text")
        compare(part("Preview1").text, state.text_line_preview("a", 0))
    }

    function test_choosing_a_count_writes_it_and_reports_once() {
        state.cell_lines_choice = 0
        const dropdown = part("LineCount")
        mouseClick(dropdown)
        const list = findChild(dropdown, "list")
        tryVerify(() => list.opened)
        const rows = list.contentItem.children
        for (let i = 0; i < rows.length; ++i)
            if (rows[i].text === "Lines 1–3") mouseClick(rows[i])
        compare(state.cell_lines_choice, 2)
        compare(Fixture.calls, ["setting_edited"])
        verify(part("Preview3").item)
    }

    function test_previews_render_tokens_for_the_kind() {
        state.text_line_1 = "{filename}"
        const photo = part("Preview1").text
        verify(photo !== "" && photo !== "{filename}", photo)
        state.text_kind = 2
        verify(part("Preview1").text !== photo, "the audio sample names another file")
        state.text_line_1 = "{nonsense}"
        compare(part("Preview1").text, "{nonsense}")
    }

    function test_chips_follow_the_tokens_of_the_kind() {
        const captions = () => {
            const result = []
            const chips = part("TokenChips").children
            for (let i = 0; i < chips.length; ++i)
                if (chips[i].text !== undefined) result.push(chips[i].text)
            return result
        }
        compare(captions().length, 10)
        compare(captions()[0], "Filename")
        compare(chip("Shutter speed").Accessible.name, "Insert Shutter speed")
        Fixture.set_tokens(1)
        compare(captions().length, 14)
        Fixture.set_tokens(2)
        compare(captions().length, 13)
    }
}
