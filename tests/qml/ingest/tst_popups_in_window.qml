import QtQuick
import QtTest
import Reelwarden
import ReelwardenTest

// The popups inside the Ingest window: each holds the keyboard while it is open and gives it back to
// its opener, Escape from a popup's text field goes through the window's chain, and the scrim keeps
// clicks from the window.
IngestWindowCase {
    name: "PopupsInWindow"

    function key_scope() { return part("key_scope") }

    function encloses(outer, inner) {
        for (let item = inner; item; item = item.parent)
            if (item === outer) return true
        return false
    }

    // Each popup takes the keyboard onto one of its controls, Tab and Shift+Tab go round its own
    // controls only, and the control that opened it has the keyboard again once it goes.
    function test_a_popup_holds_the_keyboard_until_it_goes_data() {
        const groups = [{title: "FX6", days: "0", hours: "0", minutes: "0"}]
        return [{tag: "options", popup: "TransferOptionsPopup", flag: "options_open", values: {}},
                {tag: "template", popup: "TemplatePopup", flag: "template_open", values: {}},
                {tag: "health", popup: "HealthCheckPopup", flag: "health_open", values: {}},
                {tag: "shift times", popup: "ShiftTimesPopup", flag: "time_shift_open", values: {time_shift_groups: groups}}]
    }
    function test_a_popup_holds_the_keyboard_until_it_goes(data) {
        const opener = findChild(part("project_field"), "input")
        mouseClick(opener)
        verify(opener.activeFocus)
        const values = Object.assign({}, data.values)
        values[data.flag] = true
        state(values)
        const popup = part(data.popup).item
        tryVerify(() => window.activeFocusItem !== opener && encloses(popup, window.activeFocusItem), 1000,
                  "the popup takes the keyboard")
        const first = window.activeFocusItem
        verify(first.activeFocusOnTab, "the keyboard is on a control: " + first)
        for (const key of [Qt.Key_Tab, Qt.Key_Backtab]) {
            const visited = []
            do {
                keyClick(key)
                verify(encloses(popup, window.activeFocusItem), "Tab stays in the popup: " + window.activeFocusItem)
                visited.push(window.activeFocusItem)
            } while (window.activeFocusItem !== first && visited.length < 40)
            compare(window.activeFocusItem, first, "Tab comes round to the first control")
        }
        const closed = {}
        closed[data.flag] = false
        state(closed)
        verify(opener.activeFocus, "the opener has the keyboard again")
    }

    // Escape from inside a popup closes it through the window's chain and leaves the keyboard on
    // the control that opened it, also when Escape came from a control of the popup.
    function test_escape_gives_the_keyboard_back_to_the_opener() {
        const opener = with_text(window.contentItem, "Transfer options…")
        opener.forceActiveFocus()
        IngestFixture.clear_calls()
        state({options_open: true})
        tryVerify(() => encloses(part("TransferOptionsPopup").item, window.activeFocusItem))
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Escape)
        compare(calls(), ["close_options(false)"])
        state({options_open: false})
        verify(opener.activeFocus)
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
