import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "SkipRulesEditor"
    when: windowShown
    visible: true
    width: 700
    height: 300

    Item {
        id: host
        property templateRow row
        property int changes: 0
        property var order: []

        SkipRulesEditor {
            id: editor
            x: 10
            y: 10
            width: 600
            template: host.row
            onEdited: row => { host.row = row; host.order.push("edited") }
            onChanged: { host.changes++; host.order.push("changed") }
        }
    }

    function field(name) { return findChild(editor, name) }
    function input(name) { return findChild(field(name), "input") }

    function init() {
        StylePalette.set_color_scheme(2)
        editor.width = 600
        host.row = host.row.with_skip_files("").with_skip_folders("")
        host.changes = 0
        host.order = []
    }

    function type_into(name, text) {
        mouseClick(field(name), 20, 16)
        for (const character of text) keyClick(character)
    }

    // Too narrow for them, the hints and an error are cut with "…" on one line; the pointer resting on one
    // shows it whole in a tooltip, and assistive technology reads it whole.
    function test_long_hints_are_cut_on_one_line_and_given_whole_data() {
        return [ { tag: "file rules' hint", name: "files_hint", typed: "", text: "E.g. .thumbs; .xml; *S03.mp4" },
                 { tag: "folder rules' hint", name: "folder_hint", typed: "",
                   text: "E.g. AVCHD<2MB; PROXY (with a size: only while it holds less)" },
                 { tag: "folder rules' error", name: "folder_hint", typed: "AVCHD<", text: "Ignore folders: " } ]
    }
    function test_long_hints_are_cut_on_one_line_and_given_whole(data) {
        if (data.typed !== "") type_into("skip_folders", data.typed)
        editor.width = 192
        const hint = findChild(editor, data.name)
        verify(hint.text.startsWith(data.text), hint.text)
        verify(hint.truncated, "cut")
        compare(hint.lineCount, 1)
        compare(hint.elide, Text.ElideRight)
        compare(hint.height, findChild(editor, "files_hint").height, "the columns' hints keep one line's height")
        compare(hint.Accessible.name, hint.text, "assistive technology reads it whole")
        compare(hint.tip.text, hint.text)
        verify(!hint.tip.visible, "no tooltip before the pointer rests on it")
        mouseMove(hint, 10, hint.height / 2)
        tryVerify(() => hint.tip.visible, 2000, "the tooltip shows the whole text")
        mouseMove(editor, editor.width - 1, 1)
        tryVerify(() => !hint.tip.visible, 2000, "and goes with the pointer")
    }

    function test_a_whole_hint_needs_no_tooltip() {
        const hint = findChild(editor, "files_hint")
        verify(!hint.truncated)
        mouseMove(hint, 10, hint.height / 2)
        wait(700)
        verify(!hint.tip.visible)
        mouseMove(editor, editor.width - 1, 1)
    }

    function test_empty_fields_show_their_placeholders_and_examples() {
        compare(field("skip_files").placeholder_text, "None")
        compare(field("skip_folders").placeholder_text, "None")
        const hint = findChild(editor, "folder_hint")
        compare(hint.text, "E.g. AVCHD<2MB; PROXY (with a size: only while it holds less)")
        compare(hint.color, Theme.text_secondary)
    }

    function test_each_keystroke_stores_the_text_then_reports_once_data() {
        return [ { tag: "files", name: "skip_files", field: "skip_files", text: ".xml;*.THM" },
                 { tag: "folders", name: "skip_folders", field: "skip_folders", text: "AVCHD<2MB" } ]
    }
    function test_each_keystroke_stores_the_text_then_reports_once(data) {
        type_into(data.name, data.text)
        compare(host.changes, data.text.length)
        compare(host.row[data.field], data.text)
        compare(host.order.slice(0, 2), ["edited", "changed"], "the changed record is handed over first")
        const other = data.field === "skip_files" ? "skip_folders" : "skip_files"
        compare(host.row[other], "", "the other rules pass through")
    }

    function test_a_bad_folder_rule_shows_its_reason_until_the_next_good_keystroke_data() {
        return [ { tag: "light", scheme: 2, danger: "#C62828" }, { tag: "dark", scheme: 1, danger: "#FF6B5E" } ]
    }
    function test_a_bad_folder_rule_shows_its_reason_until_the_next_good_keystroke(data) {
        StylePalette.set_color_scheme(data.scheme)
        const hint = findChild(editor, "folder_hint")
        type_into("skip_folders", "AVCHD<")
        verify(hint.text.startsWith("Ignore folders: "), hint.text)
        compare(String(hint.color).toUpperCase(), data.danger)
        compare(host.row.skip_folders, "AVCHD<", "the bad rule stays as typed")
        keyClick("2"); keyClick("M"); keyClick("B")
        compare(hint.text, "E.g. AVCHD<2MB; PROXY (with a size: only while it holds less)")
        compare(hint.color, Theme.text_secondary)
    }

    function test_columns_share_the_width_and_keep_their_fields_at_least_80_data() {
        return [ { tag: "wide", width: 600, column: 284 }, { tag: "narrow", width: 100, column: 80 } ]
    }
    function test_columns_share_the_width_and_keep_their_fields_at_least_80(data) {
        editor.width = data.width
        const files = field("skip_files"), folders = field("skip_folders")
        compare(files.width, data.column)
        compare(folders.width, data.column)
        compare(editor.mapFromItem(folders, 0, 0).x, data.column + 32, "the columns never overlap")
        editor.width = 600
    }
}
