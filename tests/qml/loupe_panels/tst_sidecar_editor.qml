import QtQuick
import QtTest
import Reelwarden

// The "Metadata" tab on a real LoupeWindowState: the footer's notes and buttons, the save menu, and
// the field list's eight events reaching the window's callbacks with their arguments and answers.
TestCase {
    id: test
    name: "SidecarEditor"
    when: windowShown
    visible: true
    width: 420
    height: 640

    Component {
        id: editor_component
        SidecarEditor { state: Fixture.state; height: 600 }
    }

    Component {
        id: window_editor_component
        SidecarEditor { height: 300 }
    }

    function init() {
        StylePalette.set_color_scheme(2)
        Fixture.reset()
        mouseMove(test, 415, 635)
    }
    function make() {
        const editor = createTemporaryObject(editor_component, test)
        verify(editor)
        return editor
    }
    function button(editor, name) { return findChild(editor, name) }
    function field(values) {
        const base = { label: "Scene", value: "", lines: 1, shown: true }
        for (const key in values) base[key] = values[key]
        return base
    }
    function entry(editor, index) { return findChild(editor, "fields").contentItem.children[0].children[index] }

    function test_enabling_data() {
        let rows = []
        for (const read_only of [false, true])
            for (const unsaved of [0, 3])
                for (const paste of [false, true])
                    rows.push({ tag: `read-only ${read_only}, unsaved ${unsaved}, can paste ${paste}`,
                                read_only: read_only, unsaved: unsaved, paste: paste,
                                enabled: [true, paste && !read_only, unsaved > 0, unsaved > 0 && !read_only, unsaved > 0 && !read_only] })
        return rows
    }
    function test_enabling(data) {
        Fixture.state.sidecar_read_only = data.read_only
        Fixture.state.unsaved_count = data.unsaved
        Fixture.state.can_paste = data.paste
        const editor = make()
        compare(["copy", "paste", "revert", "save", "more_save_options"].map(name => button(editor, name).enabled), data.enabled)
    }

    function test_notes_data() {
        let rows = []
        for (const read_only of [false, true])
            for (const count of [0, 1, 2, 10, -1])
                rows.push({ tag: `count ${count}, read-only ${read_only}`, read_only: read_only, count: count,
                            unsaved_text: !read_only && count > 0 ? (count === 1 ? "1 unsaved change" : count + " unsaved changes") : "" })
        return rows
    }
    function test_notes(data) {
        Fixture.state.sidecar_read_only = data.read_only
        Fixture.state.unsaved_count = data.count
        const editor = make()
        const read_only_note = findChild(editor, "read_only_note")
        const unsaved_note = findChild(editor, "unsaved_note")
        compare(read_only_note.active, data.read_only)
        compare(unsaved_note.active, data.unsaved_text !== "")
        const footer = findChild(editor, "footer")
        if (data.read_only) {
            compare(read_only_note.item.text, "Read-only: this sidecar can't be written.")
            verify(Qt.colorEqual(read_only_note.item.color, "#8F5F00"))
            compare(footer.height, 56 + 8 + read_only_note.height)
        } else if (data.unsaved_text !== "") {
            compare(unsaved_note.item.text, data.unsaved_text)
            compare(unsaved_note.height, 14)
            compare(footer.height, 56 + 8 + 14)
        } else {
            compare(footer.height, 56, "the footer without notes")
        }
        compare(footer.y + footer.height, 600)
        compare(findChild(editor, "separator").y, 600 - footer.height - 1)
    }

    function test_footer_buttons_sit_in_their_row() {
        Fixture.state.unsaved_count = 1
        const editor = make()
        const save = button(editor, "save")
        const more = button(editor, "more_save_options")
        compare(more.width, 32)
        compare(more.mapToItem(editor, 0, 0).x + 32, 388, "the save group ends at the row's end")
        compare(save.mapToItem(editor, 0, 0).x + save.width + 1, more.mapToItem(editor, 0, 0).x)
        compare(button(editor, "copy").mapToItem(editor, 0, 0).x, 12)
        compare(more.Accessible.name, "More save options")
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(findChild(editor, "unsaved_note").item.children[1].color, "#D29922"))
    }

    function test_short_editor_keeps_50_for_the_fields() {
        const editor = createTemporaryObject(editor_component, test, { height: 80 })
        compare(findChild(editor, "fields").height, 50)
        compare(editor.implicitHeight, 50 + 1 + 56)
    }

    function open_menu(editor) {
        mouseClick(button(editor, "more_save_options"), 16, 16)
        tryVerify(() => editor.menu !== null && editor.menu.opened)
        return editor.menu
    }

    function test_menu_place_and_one_at_a_time() {
        Fixture.state.unsaved_count = 2
        const editor = make()
        const first = open_menu(editor)
        compare([first.x, first.y, first.width, first.height], [168, 600 - 120, 220, 64])
        const rows = first.contentItem.children
        compare(rows[0].y, 4)
        compare(rows[1].y, 32)
        compare(rows[1].width, 212)
        compare(rows[1].text, "Save to all selected")
        mouseClick(button(editor, "more_save_options"), 16, 16)
        tryVerify(() => editor.menu !== null && editor.menu !== first && editor.menu.opened)
        verify(!first.visible, "the first menu is gone")
        compare(Fixture.calls, [])
    }

    function test_menu_closes_before_its_callback_data() {
        return [ { tag: "Save by a click", row: 0, accessible: false, call: "save_metadata" },
                 { tag: "Save to all selected by a click", row: 1, accessible: false, call: "save_metadata_to_selected" },
                 { tag: "Save by the accessible action", row: 0, accessible: true, call: "save_metadata" },
                 { tag: "Save to all selected by the accessible action", row: 1, accessible: true, call: "save_metadata_to_selected" } ]
    }
    function test_menu_closes_before_its_callback(data) {
        Fixture.state.unsaved_count = 2
        const editor = make()
        const menu = open_menu(editor)
        menu.aboutToHide.connect(() => Fixture.note("menu closing"))
        const row = menu.contentItem.children[data.row]
        if (data.accessible) {
            verify(Fixture.press_accessible(row))
            Fixture.press_accessible(row)     // at once again, before the menu is gone
        } else {
            mouseClick(row, 40, 14)
        }
        compare(Fixture.calls, ["menu closing", data.call], "closed first, and written once")
        compare(editor.menu, null)
    }

    // From the keyboard: Return on the focused button opens the menu on its first choice, Up and Down
    // move between the choices, Escape closes it with nothing written and the focus back on the button.
    function test_menu_by_keys_data() {
        return [ { tag: "Return on Save", keys: [Qt.Key_Return], calls: ["save_metadata"] },
                 { tag: "Down, then Return", keys: [Qt.Key_Down, Qt.Key_Return], calls: ["save_metadata_to_selected"] },
                 { tag: "Down past the end", keys: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Space],
                   calls: ["save_metadata_to_selected"] },
                 { tag: "Down and Up", keys: [Qt.Key_Down, Qt.Key_Up, Qt.Key_Return], calls: ["save_metadata"] },
                 { tag: "Escape", keys: [Qt.Key_Escape], calls: [] } ]
    }
    function test_menu_by_keys(data) {
        Fixture.state.unsaved_count = 2
        const editor = make()
        const more = button(editor, "more_save_options")
        more.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        tryVerify(() => editor.menu !== null && editor.menu.opened)
        const rows = editor.menu.contentItem.children
        verify(rows[0].activeFocus, "the first choice has the keyboard")
        for (const key of data.keys)
            keyClick(key)
        tryVerify(() => editor.menu === null)
        compare(Fixture.calls, data.calls)
        if (data.calls.length === 0)
            verify(more.activeFocus, "the focus is back on the button")
    }

    function test_buttons_raise_their_callbacks() {
        Fixture.state.unsaved_count = 2
        Fixture.state.can_paste = true
        const editor = make()
        for (const name of ["copy", "paste", "revert", "save"]) mouseClick(button(editor, name), 20, 16)
        compare(Fixture.calls, ["copy_fields", "paste_fields", "revert_edits", "save_metadata"])
    }

    function list_entry(editor, index) { return findChild(findChild(editor, "entry " + index), "field") }

    function test_field_list_events_reach_the_window_data() {
        return [
            { tag: "group toggled", fire: f => f.section_toggled(0), call: "field_group_toggled 0" },
            { tag: "text edited", fire: f => f.value_edited(1, "Take 3"), call: "field_edited 1 Take 3" },
            { tag: "recent value picked", fire: f => f.recent_value_picked(1, "Scene 4"), call: "field_accepted 1 Scene 4" },
            { tag: "keywords entered", fire: f => f.keyword_added(2, "dusk; rain"), call: "keywords_entered 2 dusk; rain" },
            { tag: "suggestion picked", fire: f => f.keyword_suggestion_picked(2, 1), call: "keyword_suggestion_added 2 1" },
            { tag: "keyword removed", fire: f => f.keyword_deleted(2, 0), call: "keyword_removed 2 0" },
            { tag: "rewrite asked", fire: f => f.normalize_value(1, "12a3"), answer: "<12a3>", call: "formatted_field_value 1 12a3" },
            { tag: "keyword text with a comma", fire: f => f.keyword_input_changed(2, "a, b"), answer: true,
              call: "keyword_text_edited 2 a, b" },
            { tag: "keyword text without", fire: f => f.keyword_input_changed(2, "ab"), answer: false, call: "keyword_text_edited 2 ab" },
        ]
    }
    function test_field_list_events_reach_the_window(data) {
        Fixture.set_fields([{ section: "Slate", field_count: 2, expanded: true }, field({ label: "Take" }),
                            field({ label: "Keywords", is_keywords: true, keywords: ["sun"] })])
        const editor = make()
        const answer = data.fire(list_entry(editor, 0))
        compare(Fixture.calls, [data.call])
        if (data.answer !== undefined) compare(answer, data.answer)
    }

    function test_entries_follow_the_model_and_the_flags() {
        Fixture.state.keyword_suggestions = ["Sunrise", "Sunset"]
        Fixture.state.sidecar_read_only = true
        Fixture.set_fields([{ section: "Slate", field_count: 2, expanded: true },
                            field({ label: "Scene", value: "12", pairs_with_next: true }), field({ label: "Take", value: "3", hidden: true })])
        const editor = make()
        const first = list_entry(editor, 0)
        compare(first.row_kind, MetadataFieldList.Header)
        compare(first.x, 0)
        compare(findChild(editor, "entry 0").x, 12)
        compare(findChild(editor, "entry 0").y, 12)
        compare(first.width, 376)
        const scene = list_entry(editor, 1)
        compare(scene.read_only, true)
        compare(scene.keyword_suggestions, ["Sunrise", "Sunset"])
        compare(scene.row_at(2).label, "Take", "the paired field is the model's next record")
        compare(scene.row_at(3), undefined)
        compare(findChild(editor, "entry 1").y, 12 + 34)
        Fixture.set_fields([{ section: "Slate", field_count: 2, expanded: false }, field({ label: "Scene", shown: false }),
                            field({ label: "Take", shown: false, hidden: true })])
        compare(scene.row_kind, MetadataFieldList.Nothing, "the entry follows its record in place")
        tryCompare(findChild(editor, "fields"), "contentHeight", 12 + 34 + 12)
    }

    // A field that takes the keyboard below the fields' view, or above it, scrolls into the view: whole,
    // above the footer.
    function test_focused_field_scrolls_into_view() {
        const rows = [{ section: "Slate", field_count: 20, expanded: true }]
        for (let n = 0; n < 20; ++n) rows.push(field({ label: "Field " + n }))
        Fixture.set_fields(rows)
        const editor = make()
        const fields = findChild(editor, "fields")
        for (const at of [20, 1, 12]) {
            const input = findChild(list_entry(editor, at), "input")
            input.forceActiveFocus(Qt.TabFocusReason)
            const box = input.mapToItem(fields, 0, 0, input.width, input.height)
            verify(box.y >= 0 && box.y + box.height <= fields.height,
                   "field " + at + " shows whole (" + box.y + ", " + box.height + " in " + fields.height + ")")
        }
        verify(fields.contentY > 0)
    }

    function test_three_keystrokes_in_a_box_give_three_edits() {
        Fixture.set_fields([field({ label: "Note", lines: 3 })])
        const editor = make()
        const input = findChild(list_entry(editor, 0), "input")
        verify(input)
        mouseClick(input, 10, 10)
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_B)
        keyClick(Qt.Key_C)
        compare(Fixture.calls.filter(call => call.startsWith("field_edited")),
                ["field_edited 0 a", "field_edited 0 ab", "field_edited 0 abc"])
    }

    function test_the_window_state_is_the_default() {
        const editor = createTemporaryObject(window_editor_component, test)
        compare(editor.state, LoupeWindowState)
        LoupeWindowState.unsaved_count = 1
        verify(button(editor, "save").enabled)
        LoupeWindowState.unsaved_count = 0
        verify(!button(editor, "save").enabled)
    }
}
