import QtQuick
import QtTest
import Reelwarden
import ReelwardenTest

// The popups inside the Ingest window: its key scope has the focus while one is open, Escape from a
// popup's text field goes through the window's chain, and the scrim keeps clicks from the window.
IngestWindowCase {
    name: "PopupsInWindow"

    function key_scope() { return part("key_scope") }

    function test_a_new_popup_hands_the_focus_to_the_key_scope_data() {
        return [{tag: "options", flag: "options_open"}, {tag: "template", flag: "template_open"},
                {tag: "health", flag: "health_open"}, {tag: "shift times", flag: "time_shift_open"}]
    }
    function test_a_new_popup_hands_the_focus_to_the_key_scope(data) {
        const field = findChild(part("project_field"), "input")
        mouseClick(field)
        verify(field.activeFocus)
        const values = {}
        values[data.flag] = true
        state(values)
        verify(key_scope().activeFocus)
    }

    function test_escape_from_a_popup_field_goes_through_the_chain_data() {
        return [
            {tag: "naming template", values: {template_open: true}, field: "folder_field", call: "close_template(false)"},
            {tag: "shift times", values: {time_shift_open: true, time_shift_groups: [{title: "FX6", days: "0", hours: "0", minutes: "0"}]},
             field: "hours_field", call: "close_time_shift(false)"},
            {tag: "shift times under health", values: {health_open: true, time_shift_open: true,
                                                       time_shift_groups: [{title: "FX6", days: "0", hours: "0", minutes: "0"}]},
             field: "hours_field", call: "close_health()"},
        ]
    }
    function test_escape_from_a_popup_field_goes_through_the_chain(data) {
        state(data.values)
        settle()
        const field = findChild(part(data.field), "input")
        field.forceActiveFocus()
        verify(field.activeFocus)
        keyClick(Qt.Key_Escape)
        compare(calls(), [data.call])
    }

    function with_text(root, text) {
        if (root.text === text && root.clicked !== undefined) return root
        const children = root.children || []
        for (let i = 0; i < children.length; ++i) {
            const found = with_text(children[i], text)
            if (found) return found
        }
        return null
    }

    function test_the_scrim_keeps_clicks_from_the_window() {
        // "Transfer options…" in the footer lies under the scrim, outside the card.
        const button = with_text(window.contentItem, "Transfer options…")
        const at = button.mapToItem(window.contentItem, button.width / 2, button.height / 2)
        mouseClick(window.contentItem, at.x, at.y)
        compare(calls(), ["open_options()"])
        IngestFixture.clear_calls()
        state({options_open: true})
        settle()
        mouseClick(window.contentItem, at.x, at.y)
        mouseWheel(window.contentItem, 30, 30, 0, -120)
        compare(calls(), [])
    }
}
