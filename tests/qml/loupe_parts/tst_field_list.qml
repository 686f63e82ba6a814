import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "FieldList"
    when: windowShown
    visible: true
    width: 700
    height: 600

    property var events: []
    property var model_rows: []

    function field(fields) {
        const base = { recent_values: [], keywords: [], label: "Title", note: "", section: "", value: "",
                       field_count: 0, lines: 1, is_boolean: false, is_keywords: false, hidden: false,
                       expanded: false, pairs_with_next: false, shown: true }
        for (const key in fields) base[key] = fields[key]
        return base
    }

    Component {
        id: entry_component
        MetadataFieldList {
            width: 400
            row_at: at => at < test.model_rows.length ? test.model_rows[at] : undefined
            onValue_edited: (at, text) => test.events.push("edited " + at + " " + text)
            onSection_toggled: at => test.events.push("toggled " + at)
            onRecent_value_picked: (at, text) => test.events.push("recent " + at + " " + text)
        }
    }
    Component {
        id: editor_component
        RecentValuesPopup { width: 400 }
    }
    Component {
        id: area_component
        FieldEditArea {
            width: 300
            onEdited: text => test.events.push(text)
        }
    }

    function init() {
        StylePalette.set_color_scheme(2)
        test.events = []
        test.model_rows = []
    }

    function test_entry_kind_and_top_gap_data() {
        return [
            { tag: "first header", fields: { section: "Description" }, index: 0, kind: MetadataFieldList.Header, gap: 0, height: 34 },
            { tag: "later header", fields: { section: "Description", shown: false }, index: 3, kind: MetadataFieldList.Header, gap: 8, height: 42 },
            { tag: "header wins over shown", fields: { section: "Rights", shown: true, is_keywords: true }, index: 2, kind: MetadataFieldList.Header, gap: 8 },
            { tag: "closed section's field", fields: { shown: false }, index: 4, kind: MetadataFieldList.Nothing, gap: 0, height: 0 },
            { tag: "keywords", fields: { is_keywords: true }, index: 2, kind: MetadataFieldList.Keywords, gap: 8 },
            { tag: "keywords though hidden", fields: { is_keywords: true, hidden: true }, index: 2, kind: MetadataFieldList.Keywords, gap: 0 },
            { tag: "value field", fields: {}, index: 1, kind: MetadataFieldList.Value, gap: 8 },
            { tag: "first value field", fields: {}, index: 0, kind: MetadataFieldList.Value, gap: 0 },
            { tag: "paired field's second", fields: { hidden: true }, index: 5, kind: MetadataFieldList.Nothing, gap: 0, height: 0 },
        ]
    }
    function test_entry_kind_and_top_gap(data) {
        const entry = createTemporaryObject(entry_component, test, { row: field(data.fields), index: data.index })
        compare(entry.row_kind, data.kind)
        compare(entry.top_gap, data.gap)
        if (data.height !== undefined) compare(entry.implicitHeight, data.height)
        const parts = [["header", MetadataFieldList.Header], ["keywords", MetadataFieldList.Keywords],
                       ["value_row", MetadataFieldList.Value]]
        for (const [name, kind] of parts) {
            compare(findChild(entry, name).item !== null, kind === data.kind, name)
            if (kind === data.kind) compare(findChild(entry, name).y, data.gap)
        }
    }

    function test_header_toggle_reports_the_entry() {
        const entry = createTemporaryObject(entry_component, test, { row: field({ section: "Description", field_count: 12 }), index: 3 })
        const header = findChild(entry, "header").item
        compare(header.shown_count, "12 fields")
        compare(header.width, 400)
        mouseClick(header, 100, 17)
        compare(test.events, ["toggled 3"])
    }

    function test_value_editor_widths_data() {
        return [ { tag: "one line", lines: 1, editor: 372, height: 32 }, { tag: "no lines", lines: 0, editor: 372, height: 32 },
                 { tag: "two lines", lines: 2, editor: 372, height: 52 }, { tag: "five lines", lines: 5, editor: 372, height: 106 } ]
    }
    function test_value_editor_widths(data) {
        const editor = createTemporaryObject(editor_component, test, { field: field({ lines: data.lines }) })
        compare(editor.editor_width, data.editor)
        compare(editor.implicitHeight, data.height)
        compare(editor.trigger.x, 376)
        compare(editor.trigger.width, 24)
        compare(editor.trigger.y, 4)
        compare(findChild(editor, "line").item !== null, data.lines < 2)
        compare(findChild(editor, "box").item !== null, data.lines >= 2)
    }

    // Tab and Shift+Tab leave a box of several lines, as they leave every field; they type nothing.
    function test_tab_moves_on_from_a_box_data() {
        return [{ tag: "Tab", key: Qt.Key_Tab, modifiers: Qt.NoModifier },
                { tag: "Shift+Tab", key: Qt.Key_Backtab, modifiers: Qt.ShiftModifier }]
    }
    function test_tab_moves_on_from_a_box(data) {
        const editor = createTemporaryObject(editor_component, test, { field: field({ lines: 3, value: "ab" }) })
        const other = createTemporaryQmlObject("import QtQuick; TextInput { y: 400; width: 80; height: 20; activeFocusOnTab: true }",
                                               test)
        const input = findChild(findChild(editor, "box").item, "input")
        input.forceActiveFocus()
        input.cursorPosition = 1
        keyClick(data.key, data.modifiers)
        compare(input.text, "ab")
        verify(other.activeFocus)
    }

    function test_trigger_enabled_iff_writable_and_non_empty_data() {
        return [ { tag: "values, writable", values: ["a"], read_only: false, usable: true },
                 { tag: "no values", values: [], read_only: false, usable: false },
                 { tag: "read-only", values: ["a", "b"], read_only: true, usable: false } ]
    }
    function test_trigger_enabled_iff_writable_and_non_empty(data) {
        const editor = createTemporaryObject(editor_component, test,
                                             { field: field({ recent_values: data.values }), read_only: data.read_only })
        compare(editor.trigger.usable, data.usable)
        compare(findChild(editor, "line").item.enabled, !data.read_only)
        editor.trigger.open_list()
        compare(editor.trigger.list !== null && editor.trigger.list.opened, data.usable)
    }

    function test_popup_lists_the_values_once_after_two_openings() {
        const editor = createTemporaryObject(editor_component, test, { field: field({ recent_values: ["a", "b", "c", "d", "e"] }) })
        editor.trigger.open_list()
        const first = editor.trigger.list
        editor.trigger.open_list()
        const list = editor.trigger.list
        tryCompare(list, "opened", true)
        compare(list.width, 320)
        compare(list.height, 148)
        compare(list.x, -296)
        compare(list.y, 26)
        verify(first !== list, "each opening builds the list anew")
        // The previous list is gone: one list stands in the window's overlay.
        const overlay = list.contentItem.parent.parent
        tryVerify(() => Array.from(overlay.children).filter(child => child.visible).length === 1)
    }

    function test_a_recent_value_is_handed_over() {
        const entry = createTemporaryObject(entry_component, test, { row: field({ recent_values: ["Old", "Older"] }), index: 2 })
        const editor = findChild(findChild(entry, "value_row").item, "first")
        const trigger = findChild(editor, "trigger")
        mouseClick(trigger, 12, 12)
        const list = trigger.list
        tryCompare(list, "opened", true)
        mouseClick(list.contentItem, 100, 4 + 28 + 14)
        compare(test.events, ["recent 2 Older"])
    }

    function test_rewrite_answer_is_kept_data() {
        return [
            { tag: "no rewrite handler keeps the text", rewrite: null, typed: "e", kept: "e" },
            { tag: "same answer", rewrite: text => text, typed: "x", kept: "x" },
            { tag: "other answer", rewrite: text => text.toUpperCase() + "ü", typed: "a", kept: "Aü" },
            { tag: "empty answer empties", rewrite: text => "", typed: "a", kept: "" },
        ]
    }
    function test_rewrite_answer_is_kept(data) {
        const editor = createTemporaryObject(editor_component, test, { field: field({}), rewrite_value: data.rewrite })
        const reported = []
        editor.edited.connect(text => reported.push(text))
        const line = findChild(editor, "line").item
        mouseClick(line, 40, 16)
        keyClick(data.typed)
        compare(reported, [data.kept], "one report with the kept text")
        const input = findChild(line, "input")
        compare(input.text, data.kept)
        compare(input.cursorPosition, data.kept.length)
    }

    function test_yes_no_box_is_ticked_only_by_True_data() {
        return [ { tag: "True", value: "True", ticked: true }, { tag: "true", value: "true", ticked: false },
                 { tag: "TRUE", value: "TRUE", ticked: false }, { tag: "1", value: "1", ticked: false },
                 { tag: "empty", value: "", ticked: false } ]
    }
    function test_yes_no_box_is_ticked_only_by_True(data) {
        const area = createTemporaryObject(area_component, test, { field: field({ is_boolean: true, value: data.value, label: "Flagged" }) })
        const box = findChild(area, "check_box").item
        compare(box.checked, data.ticked)
        compare(box.text, "Flagged")
        compare(area.implicitHeight, 28)
        verify(!findChild(area, "label").visible)
        mouseClick(box, 8, 14)
        compare(test.events, [data.ticked ? "False" : "True"])
    }

    function test_text_field_label_over_its_editor() {
        const area = createTemporaryObject(area_component, test, { field: field({ label: "Headline" }) })
        const label = findChild(area, "label")
        compare(label.text, "Headline")
        compare(label.font.pixelSize, 11)
        compare(label.horizontalAlignment, Text.AlignLeft)
        compare(findChild(area, "editor").y, label.height + 4)
        verify(findChild(area, "check_box").item === null)
    }

    function test_pair_reports_index_plus_one_and_an_empty_record_past_the_end_data() {
        return [ { tag: "next row there", rows: 4, label: "Next" }, { tag: "past the end", rows: 3, label: "" } ]
    }
    function test_pair_reports_index_plus_one_and_an_empty_record_past_the_end(data) {
        test.model_rows = []
        for (let i = 0; i < data.rows; ++i) test.model_rows.push(field({ label: i === 3 ? "Next" : "Row " + i, hidden: i === 3 }))
        const entry = createTemporaryObject(entry_component, test,
                                            { row: field({ label: "City", pairs_with_next: true }), index: 2 })
        const value_row = findChild(entry, "value_row").item
        const second = findChild(value_row, "second").item
        compare(second.label_text, data.label)
        compare(findChild(value_row, "first").width, 196)
        compare(second.width, 196)
        compare(findChild(value_row, "second").x, 204)
        const line = findChild(findChild(second, "editor").item, "line").item
        mouseClick(line, 40, 16)
        keyClick("z")
        compare(test.events, ["edited 3 z"])
    }
}
