import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "TemplateEditorPanel"
    when: windowShown
    visible: true
    width: 900
    height: 900

    property templateRow blank
    // The photo template with renaming on and "IMG_" as its rename template.
    readonly property templateRow base: TemplateSamples.load_preset(blank, 0, 0).with_rename(true).with_name("IMG_")

    Component {
        id: hosted
        Item {
            id: host
            property templateRow row
            property int edits: 0
            property alias panel: panel
            TemplateEditorPanel {
                id: panel
                width: 560
                template: host.row
                onEdited: row => { host.edits++; host.row = row }
            }
        }
    }

    function make(row) {
        const host = createTemporaryObject(hosted, test, { row: row })
        verify(host)
        return host
    }
    function part(host, name) { return findChild(host.panel, name) }
    function chip(host, label) {
        const chips = part(host, "chips").children
        for (let i = 0; i < chips.length; ++i)
            if (chips[i].text === label) return chips[i]
        fail("no chip " + label)
    }

    function init() { StylePalette.set_color_scheme(2) }

    function test_tokens_go_to_the_field_activated_last_data() {
        return [{ tag: "nothing touched", activate: "", choice: 0, rename: true, changes: "folder" },
                { tag: "folder focused", activate: "folder_field", choice: 0, rename: true, changes: "folder" },
                { tag: "rename focused", activate: "name_field", choice: 0, rename: true, changes: "name" },
                { tag: "rename focused, renaming off", activate: "name_field", choice: 0, rename: false, changes: "" },
                { tag: "folder focused, into the destination", activate: "folder_field", choice: 1, rename: true, changes: "" },
                { tag: "rename focused, into the destination", activate: "name_field", choice: 1, rename: true, changes: "name" },
                { tag: "nothing touched, into the destination", activate: "", choice: 1, rename: false, changes: "" },
                { tag: "rename then folder typed", activate: "name_field", type_in: "folder_field", choice: 0, rename: true, changes: "folder" }]
    }
    function test_tokens_go_to_the_field_activated_last(data) {
        const host = make(base)
        if (data.activate !== "") part(host, data.activate).focus_at(0)
        if (data.type_in) {
            part(host, data.type_in).focus_at(0)
            keyClick(Qt.Key_X)
        }
        host.row = host.row.with_folder_choice(data.choice).with_rename(data.rename)
        const before = host.row.with_name(host.row.name)  // a copy of its own, not a view of host.row
        const edits = host.edits
        mouseClick(chip(host, "Year"))
        compare(host.row.folder !== before.folder, data.changes === "folder", "folder template")
        compare(host.row.name !== before.name, data.changes === "name", "rename template")
        compare(host.edits - edits, data.changes === "" ? 0 : 1, "edited")
        if (data.changes === "folder") verify(host.row.folder.indexOf("{year4}") >= 0)
    }

    function test_chip_inserts_at_the_cursor_and_the_field_keeps_the_focus() {
        const host = make(base)
        const field = part(host, "name_field")
        field.focus_at(3)
        mouseClick(chip(host, "Counter"))
        compare(host.row.name, "IMG{counter}_")
        compare(field.cursor_position, 12)
        verify(field.has_focus, "a chip takes no focus")
        compare(host.edits, 1)
        mouseClick(chip(host, "Counter"))
        compare(host.row.name, "IMG{counter}{counter}_", "the next token follows the first")
    }

    function test_a_never_touched_field_inserts_at_its_start() {
        const host = make(base.with_folder("Day"))
        mouseClick(chip(host, "Project"))
        compare(host.row.folder, "{project}Day")
    }

    function test_error_note_only_with_an_error_and_without_a_gap() {
        const host = make(base)
        const note = part(host, "name_error")
        const preview = part(host, "name_preview")
        const counter_row = part(host, "counter_row")
        compare(note.item, null)
        compare(counter_row.y, preview.y + preview.height + 8, "no note, no extra spacing")
        host.row = host.row.with_counter_text("12a")
        tryVerify(() => note.item)
        compare(note.item.text, "The counter must be a number of up to 9 digits.")
        verify(Qt.colorEqual(note.item.color, "#c62828"))
        tryCompare(note, "y", preview.y + preview.height + 8)
        tryCompare(counter_row, "y", note.y + note.height + 8)
        compare(host.panel.valid, false)
        host.row = host.row.with_counter_text("0042")
        compare(note.item, null)
        tryCompare(counter_row, "y", preview.y + preview.height + 8, 1000, "the column closes up")
        compare(host.panel.valid, true)
    }

    function test_valid_needs_no_preview_error_and_readable_skip_rules_data() {
        return [{ tag: "valid", folder: "Day", counter: "001", rules: "", valid: true },
                { tag: "folder error", folder: "a/../b", counter: "001", rules: "", valid: false },
                { tag: "counter error", folder: "Day", counter: "1234567890", rules: "", valid: false },
                { tag: "skip rules error", folder: "Day", counter: "001", rules: "AVCHD<2XB", valid: false }]
    }
    function test_valid_needs_no_preview_error_and_readable_skip_rules(data) {
        const host = make(base.with_folder(data.folder).with_counter_text(data.counter).with_skip_folders(data.rules))
        compare(host.panel.valid, data.valid)
        compare(part(host, "folder_error").item !== null, data.tag === "folder error")
    }

    function test_wide_columns_share_the_width_data() {
        return [{ tag: "612", width: 612, column: 290 }, { tag: "712", width: 712, column: 340 },
                { tag: "812", width: 812, column: 390 }]
    }
    function test_wide_columns_share_the_width(data) {
        const host = make(base)
        host.panel.wide = true
        host.panel.width = data.width
        const folder_part = part(host, "folder_part")
        const rename_part = part(host, "rename_part")
        compare(folder_part.x, 0)
        compare(folder_part.width, data.column)
        compare(rename_part.x, data.column + 32)
        compare(rename_part.width, data.column)
    }

    function test_switching_the_arrangement_keeps_the_token_field() {
        const host = make(base)
        part(host, "name_field").focus_at(4)
        host.panel.wide = true
        mouseClick(chip(host, "Day"))
        compare(host.row.name, "{day0}IMG_", "the new rename field was never touched: its cursor is at 0")
        host.panel.wide = false
        mouseClick(chip(host, "Hour"))
        verify(host.row.name.indexOf("{hour0}") >= 0)
    }

    function test_a_host_change_after_a_user_edit_reaches_every_part() {
        const host = make(base)
        part(host, "folder_field").focus_at(0)
        keyClick(Qt.Key_Z)
        compare(host.row.folder.charAt(0), "z")
        mouseClick(part(host, "reset_button"))
        host.row = base.with_folder("Other").with_name("CLIP_").with_counter_text("0007").with_structure_choice(1)
        compare(part(host, "folder_field").text, "Other")
        compare(part(host, "folder_field").children[2].text, "Other", "the input shows it after typing")
        compare(part(host, "name_field").text, "CLIP_")
        compare(part(host, "counter_field").text, "0007")
        compare(part(host, "structure_choice").current_index, 1)
        compare(host.panel.preview.folder, "Other/<camera folder>")
        compare(part(host, "restart_check").text, "Restart at 0007 for each ingest")
    }

    function test_counter_reset_and_kind_nouns() {
        const host = make(base.with_counter_text("0042"))
        mouseClick(part(host, "reset_button"))
        compare(host.row.counter_text, "0001")
        compare(host.edits, 1)
        for (const [kind, noun] of [[0, "photos"], [1, "clips"], [2, "recordings"], [5, "recordings"], [-1, "recordings"]]) {
            host.panel.kind = kind
            compare(host.panel.kind_noun, noun)
            compare(part(host, "rename_check").text, "Rename " + noun + " as")
        }
    }

    function test_narrow_separator_and_gaps() {
        const host = make(base)
        const separator = part(host, "separator")
        compare(separator.height, 1)
        compare(separator.width, host.panel.width)
        verify(Qt.colorEqual(separator.color, "#d1d1d1"))
        compare(separator.y - (part(host, "folder_part").y + part(host, "folder_part").height), 28)
        compare(part(host, "rename_part").y - (separator.y + 1), 24)
    }
}
