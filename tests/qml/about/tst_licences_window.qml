import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "LicencesWindow"
    when: windowShown
    visible: true
    width: 960
    height: 680

    property var view: null
    readonly property var state: Fixture.licences

    Component {
        id: view_component
        LicencesView { width: 960; height: 680; window_state: Fixture.licences }
    }

    function init() {
        state.detail_variant = 0
        state.detail_components = []
        state.detail_more_count = 0
        state.detail_all_components_shown = false
        state.detail_description = ""
        state.detail_note = ""
        state.detail_title = "T"
        state.detail_text = "text"
        state.toolkit_terms = "www.gnu.org/licenses/lgpl-3.0.html"
        state.toolkit_licence = "GNU Lesser General Public License v3.0"
        state.toolkit_note = "note"
        state.selected_id = ""
        Fixture.set_rows([])
        view = createTemporaryObject(view_component, test)
        Fixture.clear_calls()
    }

    function part(name) { return findChild(view, name) }

    function names(count) {
        var out = []
        for (var i = 0; i < count; ++i) out.push("component" + i)
        return out
    }

    function test_slot_conditions_data() {
        return [
            { tag: "plain, components", variant: 0, components: 3, all: false, collapsed: true, expanded: false, toolkit: false },
            { tag: "plain, none", variant: 0, components: 0, all: false, collapsed: false, expanded: false, toolkit: false },
            { tag: "plain, all shown", variant: 0, components: 20, all: true, collapsed: false, expanded: true, toolkit: false },
            { tag: "plain, all shown, none", variant: 0, components: 0, all: true, collapsed: false, expanded: true, toolkit: false },
            { tag: "toolkit, components", variant: 1, components: 3, all: false, collapsed: false, expanded: false, toolkit: true },
            { tag: "toolkit, all shown", variant: 1, components: 20, all: true, collapsed: false, expanded: false, toolkit: true },
            { tag: "other variant", variant: 2, components: 3, all: true, collapsed: false, expanded: false, toolkit: false },
        ]
    }

    function test_slot_conditions(data) {
        state.detail_variant = data.variant
        state.detail_components = names(data.components)
        state.detail_all_components_shown = data.all
        compare(part("collapsed_part").active, data.collapsed)
        compare(part("expanded_part").active, data.expanded)
        compare(part("card_part").active, data.toolkit)
        compare(part("options_part").active, data.toolkit)
    }

    function test_description_and_note_leave_no_gap() {
        const box = part("text_box")
        const top_without = box.y
        state.detail_description = "One line about it."
        verify(part("description_part").active)
        tryVerify(() => box.y > top_without + 12)
        state.detail_description = ""
        tryCompare(box, "y", top_without)
        const bottom_without = box.y + box.height
        state.detail_note = "A note."
        verify(part("note_part").active)
        tryVerify(() => box.y + box.height < bottom_without - 12)
    }

    function test_rows_are_52_or_34_high_and_a_heading_adds_32() {
        Fixture.set_rows([
            { id: "app", name: "Reelwarden 1.4.0", licence: "MIT", heading: "Application" },
            { id: "exiftool", name: "ExifTool 12", licence: "Artistic License or GPL", heading: "" },
            { id: "licence:MIT", name: "MIT", licence: "", count: "7", heading: "C and C++ libraries · 3 packages" },
            { id: "licence:Zlib", name: "Zlib", licence: "", count: "1", heading: "" },
        ])
        const heights = [52 + 32, 52, 34 + 32, 34]
        for (var i = 0; i < heights.length; ++i)
            compare(findChild(view, "licence_entry_" + i).height, heights[i], "row " + i)
        verify(!part("nothing_matches").active)
        Fixture.set_rows([])
        verify(part("nothing_matches").active)
    }

    // While the list has the keyboard the selected entry holds it, and each move takes it along, so
    // that assistive technology hears the entry; Tab and Shift+Tab still leave the list.
    function test_the_selected_entry_holds_the_keyboard() {
        Fixture.set_rows([{ id: "a", name: "A 1", licence: "MIT", heading: "" },
                          { id: "b", name: "B 2", licence: "MIT", heading: "" }])
        state.selected_id = "a"
        const list = part("licence_list")
        const row = index => findChild(view, "licence_entry_" + index).row
        list.forceActiveFocus(Qt.TabFocusReason)
        verify(row(0).activeFocus, "the selected entry")
        compare(row(0).Accessible.role, Accessible.ListItem)
        keyClick(Qt.Key_Down)
        compare(Fixture.calls, ["select b"])
        verify(row(1).activeFocus, "the keyboard moves with the selection")
        const search = findChild(part("search_field"), "input")
        for (const key of [Qt.Key_Tab, Qt.Key_Backtab]) {
            row(1).forceActiveFocus(Qt.TabFocusReason)
            keyClick(key)
            const now = view.Window.window.activeFocusItem
            verify(now && !row(0).activeFocus && !row(1).activeFocus && !list.activeFocus,
                   "the key leaves the list: " + key)
            compare(now === search, key === Qt.Key_Backtab, "Tab goes on past the list, Shift+Tab back before it")
        }
    }

    // The licence text is read-only text, a Tab stop read from its caret: the arrows move it a line, Page
    // Down and Page Up a box's height, Ctrl+End and Ctrl+Home to the ends, and the box keeps it in view;
    // the next entry's text starts at its top.
    function test_the_licence_text_is_read_by_its_caret() {
        state.detail_text = Array.from({ length: 400 }, (_, i) => "Line " + i).join("\n")
        const box = part("text_box")
        const view = findChild(box, "text_view")
        const text = findChild(box, "licence_text")
        tryVerify(() => view.contentHeight > 2 * view.height)
        compare([text.activeFocusOnTab, text.readOnly, text.Accessible.role, text.Accessible.name, text.text],
                [true, true, Accessible.EditableText, "Licence text", state.detail_text])
        text.forceActiveFocus(Qt.TabFocusReason)
        compare(text.cursorPosition, 0)
        verify(findChild(text, "caret").visible, "its caret shows while it has the keyboard")
        const line = () => text.text.slice(0, text.cursorPosition).split("\n").length - 1
        const in_view = () => text.y + text.cursorRectangle.y >= view.contentY
                              && text.y + text.cursorRectangle.y + text.cursorRectangle.height <= view.contentY + view.height
        keyClick(Qt.Key_Down)
        compare([line(), view.contentY], [1, 0])
        keyClick(Qt.Key_PageDown)
        compare(line(), 1 + Math.floor(view.height / text.cursorRectangle.height), "the lines the box shows on")
        verify(view.contentY > 0 && in_view(), "the box follows the caret")
        keyClick(Qt.Key_PageUp)
        compare(line(), 1)
        keyClick(Qt.Key_End, Qt.ControlModifier)
        compare([text.cursorPosition, view.contentY], [text.length, view.contentHeight - view.height])
        keyClick(Qt.Key_Home, Qt.ControlModifier)
        compare([text.cursorPosition, view.contentY], [0, 0])
        keyClick(Qt.Key_PageUp)
        compare(text.cursorPosition, 0)
        keyClick(Qt.Key_End, Qt.ControlModifier)
        state.detail_text = "another"
        compare([text.cursorPosition, view.contentY], [0, 0])
        part("licence_list").forceActiveFocus(Qt.TabFocusReason)
        verify(!findChild(text, "caret").visible, "and hides once the keyboard is elsewhere")
    }

    function test_a_click_selects_through_the_state() {
        Fixture.set_rows([{ id: "app", name: "Reelwarden 1.4.0", licence: "MIT", heading: "Application" }])
        const entry = findChild(view, "licence_entry_0")
        mouseClick(entry, entry.width / 2, 32 + 26)
        compare(Fixture.calls, ["select app"])
    }

    function test_twenty_names_show_eight_chips_then_the_scrolling_list() {
        const all = names(20)
        state.detail_components = all.slice(0, 8)
        state.detail_more_count = 12
        const collapsed = part("collapsed_part").item
        verify(collapsed)
        var chips = 0
        var more = null
        for (var i = 0; i < collapsed.children.length; ++i) {
            const child = collapsed.children[i]
            if (child.text !== undefined && child.text.startsWith("component")) ++chips
            if (child.item && child.item.count !== undefined) more = child.item
        }
        compare(chips, 8)
        verify(more)
        compare(more.children[0].text, "+12 more")
        mouseClick(more)
        compare(Fixture.calls, ["show_all_components"])
        // what the controller answers
        state.detail_components = all
        state.detail_more_count = 0
        state.detail_all_components_shown = true
        verify(!part("collapsed_part").active)
        const expanded = part("expanded_part").item
        verify(expanded)
        compare(expanded.height, 156)
        compare(expanded.width, 679 - 64)
    }

    function test_the_card_opens_the_terms_over_https() {
        state.detail_variant = 1
        const card = part("card_part").item
        verify(card)
        const row = card.children[1]
        mouseClick(row.children[0])  // the link
        mouseClick(row.children[1])  // the button
        compare(Fixture.calls, ["open_link https://www.gnu.org/licenses/lgpl-3.0.html",
                                "open_link https://www.gnu.org/licenses/lgpl-3.0.html"])
    }

    function test_the_search_field_stores_then_reports() {
        const field = findChild(view, "search_field")
        field.set_text("mit")
        compare(state.search_text, "mit")
        compare(Fixture.calls, ["search_edited mit"])
    }
}
