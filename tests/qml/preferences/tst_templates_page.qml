import QtQuick
import QtTest
import Reelwarden
import "../overlaps.js" as Overlaps

// The Templates page: edits land in the kind's row, switching kinds keeps them, the kind texts and
// the media tabs' lines, presets, and a kind chosen from the keyboard.
TestCase {
    id: test
    name: "TemplatesPage"
    when: windowShown
    visible: true
    width: 1040
    height: 634

    readonly property var state: PreferencesWindowState

    Loader {
        id: loader
        width: 1040
        height: 634
        source: "qrc:/Reelwarden/ui/preferences/TemplatesPage.qml"
    }

    function part(name) { return findChild(loader.item, name) }
    function option(list, text) {
        const rows = list.contentItem.children
        for (let i = 0; i < rows.length; ++i)
            if (rows[i].text === text) return rows[i]
        return null
    }
    function folder_field() { return findChild(part("TemplateEditor"), "folder_field") }

    function init() {
        loader.width = 1040
        loader.height = 634
        Fixture.fill_templates(1)
        Fixture.clear_calls()
    }

    function test_an_edit_survives_a_switch_of_kind() {
        const field = folder_field()
        mouseClick(field)
        keyClick(Qt.Key_End)
        keyClick(Qt.Key_X)
        const edited = state.edited_template.folder
        verify(edited.endsWith("x"), edited)
        compare(Fixture.row_folder(1), edited, "row 1 holds the edit at once")
        compare(Fixture.calls, ["setting_edited"])
        mouseClick(part("MediaTab0"))
        compare(state.template_kind, 0)
        compare(state.edited_template.folder, Fixture.row_folder(0))
        mouseClick(part("MediaTab1"))
        compare(state.edited_template.folder, edited)
        compare(Fixture.calls, ["setting_edited"], "switching kinds reports no edit")
    }

    function test_destination_folder_line() {
        const line = () => findChild(part("MediaTab1"), "MediaTabLine").text
        compare(line(), Fixture.row_folder(1))
        state.edited_template = state.edited_template.with_folder_choice(1)
        state.keep_edited_template()
        compare(line(), "(destination folder)")
    }

    function test_kind_texts_data() {
        return [{ tag: "2", kind: 2, title: "Audio", description: "Recordings with their takes and tracks." },
                { tag: "5", kind: 5, title: "Audio", description: "Recordings with their takes and tracks." },
                { tag: "-1", kind: -1, title: "Audio", description: "Recordings with their takes and tracks." },
                { tag: "0", kind: 0, title: "Photos", description: "RAW, JPEG and sidecar files." },
                { tag: "1", kind: 1, title: "Video", description: "Clips with their chapters and sidecar files." }]
    }
    function test_kind_texts(data) {
        state.template_kind = data.kind
        compare(part("KindTitle").text, data.title)
        compare(part("KindDescription").text, data.description)
    }

    function test_a_kind_missing_from_the_list_edits_an_empty_row() {
        Fixture.keep_rows(2)
        state.choose_template_kind(2)
        compare(state.template_kind, 2)
        compare(state.edited_template.folder, "")
    }

    function test_a_media_tab_chosen_from_the_keyboard() {
        const tab = part("MediaTab2")
        compare(tab.Accessible.role, Accessible.PageTab)
        tab.forceActiveFocus()
        keyClick(Qt.Key_Space)
        compare(state.template_kind, 2)
        tab.Accessible.pressAction()
        part("MediaTab0").Accessible.pressAction()
        compare(state.template_kind, 0)
        compare(Fixture.calls, [])
    }

    function test_a_loaded_preset_is_stored_and_edits_once() {
        const picker = part("Presets")
        mouseClick(findChild(picker, "save_button"))
        const name = findChild(picker, "name_field")
        tryVerify(() => name.item && name.item.has_focus)
        keyClick(Qt.Key_P)
        keyClick(Qt.Key_Return)
        const saved = state.edited_template.folder
        mouseClick(folder_field())
        keyClick(Qt.Key_End)
        keyClick(Qt.Key_Y)
        Fixture.clear_calls()
        const list = findChild(picker, "preset_list").item
        compare(list.model[1], "p")
        mouseClick(list)
        const popup = findChild(list, "list")
        tryVerify(() => popup.opened)
        mouseClick(option(popup, "p"))
        compare(state.edited_template.folder, saved)
        compare(Fixture.row_folder(1), saved)
        compare(Fixture.calls, ["setting_edited"])
    }

    // The page stays inside its area: the line between the columns ends at the page's bottom, and so
    // does the view of the template, which scrolls what does not fit.
    function test_the_page_stays_inside_its_area() {
        waitForRendering(loader.item)
        const line = part("ColumnDivider")
        compare(line.mapToItem(loader.item, 0, line.height).y, 634)
        const scroll = part("TemplateScroll")
        compare(scroll.mapToItem(loader.item, 0, scroll.height).y, 634)
    }

    // The parts stack from the top without one drawn over another, whatever the page's height: a short
    // page scrolls to its note, a tall one keeps the note 24 px above its bottom.
    function test_the_parts_stack_at_any_height_data() {
        return [{ tag: "the window's page", height: 634 }, { tag: "short", height: 420 },
                { tag: "tall", height: 1100 }, { tag: "narrow and short, as at scale 2", width: 560, height: 330 }]
    }
    function test_the_parts_stack_at_any_height(data) {
        loader.width = data.width || 1040
        loader.height = data.height
        waitForRendering(loader.item)
        compare(Overlaps.overlapping(loader.item), [])
        const scroll = part("TemplateScroll")
        const content = part("TemplateContent")
        const needed = content.implicitHeight + 48
        compare(scroll.interactive, needed > data.height || (data.width || 1040) < 1040)
        const skip = part("SkipRules")
        const editor = part("TemplateEditor")
        verify(skip.y >= editor.y + editor.height + 16, `skip rules at ${skip.y}, editor ends at ${editor.y + editor.height}`)
        scroll.contentY = scroll.contentHeight - scroll.height
        const note = part("ProjectNote")
        const bottom = () => note.mapToItem(scroll, 0, note.height).y
        tryVerify(() => Math.abs(bottom() - (data.height - 24)) < 0.5, 2000,
                  `the note ends at ${bottom()}, scrolled to the end`)
        compare(part("ColumnDivider").x, 230)
        scroll.contentY = 0
    }
}
