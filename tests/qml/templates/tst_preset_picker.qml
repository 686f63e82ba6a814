import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "PresetPicker"
    when: windowShown
    visible: true
    width: 700
    height: 200

    property templateRow blank
    readonly property templateRow builtin: TemplateSamples.load_preset(blank, 0, 0)

    Item {
        id: host
        property templateRow row
        property int picks: 0
        PresetPicker {
            id: picker
            width: 640
            template: host.row
            onEdited: row => { host.picks++; host.row = row }
        }
    }

    function part(name) { return findChild(picker, name) }

    function init() {
        StylePalette.set_color_scheme(2)
        while (TemplateSamples.has_preset(0, 1, TemplateSamples.revision)) {
            TemplateSamples.delete_preset(0, 1)
            TemplateSamples.raise_revision()
        }
        host.row = builtin
        host.picks = 0
        picker.naming = false
    }

    function type_name(text) {
        for (const key of text) keyClick(key === " " ? Qt.Key_Space : key)
        keyClick(Qt.Key_Return)
    }

    function test_choosing_row_with_the_built_in_template() {
        compare(part("preset_list").item.model, ["Default"])
        compare(picker.selected_index, 0)
        compare(part("delete_button").item, null, "no Delete for Default")
        verify(part("save_button").item)
        compare(part("name_field").item, null)
        compare(part("preset_list").item.width, 200)
        const save = part("save_button").item
        const row = picker.children[0]
        tryVerify(() => save.parent.x + save.parent.width + row.x === picker.width, 1000, "the parts keep to the right edge")
    }

    function test_saving_a_name_lists_and_selects_it() {
        host.row = builtin.with_folder("Weddings/{year4}")
        compare(part("preset_list").item.model, ["Default", "Custom"])
        compare(part("delete_button").item, null, "no Delete for Custom")
        mouseClick(part("save_button").item)
        const field = part("name_field").item
        verify(field)
        verify(field.has_focus, "the name field takes the focus")
        compare(field.cursor_position, 0)
        compare(part("preset_list").item, null)
        const revision = TemplateSamples.revision
        type_name("Wedding")
        compare(picker.naming, false)
        compare(TemplateSamples.revision, revision + 1)
        compare(part("preset_list").item.model, ["Default", "Wedding"])
        compare(picker.selected_index, 1)
        verify(part("delete_button").item, "Delete for a saved preset")
    }

    // Cancel only leaves the naming row: the list and "Save as preset…" are back, nothing else changes.
    function test_cancel_brings_the_list_back() {
        const row = host.row
        mouseClick(part("save_button").item)
        mouseClick(part("cancel_button").item)
        compare(picker.naming, false)
        verify(part("preset_list").item)
        verify(part("save_button").item)
        compare(part("cancel_button").item, null)
        compare(part("name_field").item, null)
        compare(host.row, row)
    }

    function test_blank_names_keep_the_naming_row_data() {
        return [{ tag: "empty", name: "" }, { tag: "blanks", name: "   " }]
    }
    function test_blank_names_keep_the_naming_row(data) {
        mouseClick(part("save_button").item)
        const revision = TemplateSamples.revision
        type_name(data.name)
        compare(picker.naming, true)
        verify(part("name_field").item)
        compare(TemplateSamples.revision, revision, "nothing looks saved")
        compare(TemplateSamples.preset_names(host.row, 0, TemplateSamples.revision), ["Default"])
        picker.media_kind = 1
        compare(picker.naming, true, "another media kind keeps the naming row")
        picker.media_kind = 0
        mouseClick(part("cancel_button").item)
        compare(picker.naming, false)
        mouseClick(part("save_button").item)
        compare(part("name_field").item.children[2].text, "", "a new name field starts empty")
    }

    function test_picking_and_deleting() {
        const wedding = builtin.with_folder("Weddings/{year4}").with_counter_text("0042")
        verify(TemplateSamples.save_preset(wedding, 0, "Wedding"))
        TemplateSamples.raise_revision()
        part("preset_list").item.selected(1)
        compare(host.picks, 1)
        compare(host.row.folder, "Weddings/{year4}")
        compare(host.row.counter_text, "0001", "the typed start value, the preset's digits")
        part("preset_list").item.selected(0)
        compare(host.row, builtin)
        compare(part("delete_button").item, null)
        part("preset_list").item.selected(1)
        const revision = TemplateSamples.revision
        mouseClick(part("delete_button").item)
        compare(TemplateSamples.revision, revision + 1)
        compare(host.row.folder, "Weddings/{year4}", "deleting leaves the template")
        compare(part("preset_list").item.model, ["Default", "Custom"])
        compare(picker.selected_index, 1)
        compare(part("delete_button").item, null)
        part("preset_list").item.selected(1)
        compare(host.picks, 4, "picking Custom still reports")
        compare(host.row.folder, "Weddings/{year4}")
    }
}
