import QtQuick
import QtTest
import Reelwarden

// The General page on the real state object: each control shows its value, writes the user's edit
// and reports it once; values the controller writes later still reach the controls.
TestCase {
    id: test
    name: "GeneralPage"
    when: windowShown
    visible: true
    width: 1040
    height: 634

    readonly property var state: PreferencesWindowState

    Loader {
        id: loader
        width: 1040
        height: 634
        source: "qrc:/Reelwarden/ui/preferences/GeneralPage.qml"
    }

    function part(name) { return findChild(loader.item, name) }
    function option(list, text) {
        const rows = list.contentItem.children
        for (let i = 0; i < rows.length; ++i)
            if (rows[i].text === text) return rows[i]
        return null
    }

    function init() {
        state.startup_action = 0
        state.mount_action = 0
        state.appearance = 0
        state.notify_finished = false
        state.notify_auto_hide = false
        state.auto_source = false
        state.source_names = ""
        state.volume_double_click = 0
        state.has_suppressed_alerts = false
        loader.height = 634
        Fixture.clear_calls()
    }

    function test_each_do_nothing_is_told_apart_by_its_group() {
        for (const [choice, group] of [["Startup0", "On startup"], ["Mount0", "When a camera card is mounted"]]) {
            compare(part(choice).text, "Do nothing")
            compare(part(choice).parent.Accessible.role, Accessible.Grouping, choice)
            compare(part(choice).parent.Accessible.name, group)
        }
    }

    function test_the_checked_radio_still_edits_once() {
        mouseClick(part("Startup0"))
        compare(state.startup_action, 0)
        compare(Fixture.calls, ["setting_edited"])
    }

    function test_a_later_write_reaches_each_kind_of_control() {
        mouseClick(part("Startup2"))
        compare(state.startup_action, 2)
        state.startup_action = 1
        verify(part("Startup1").checked && !part("Startup2").checked, "radio")

        mouseClick(part("NotifyFinished"))
        verify(state.notify_finished)
        state.notify_finished = false
        verify(!part("NotifyFinished").checked, "check box")

        mouseClick(findChild(part("Appearance"), "segment 2"))
        compare(state.appearance, 2)
        state.appearance = 1
        compare(part("Appearance").current_index, 1, "segmented control")

        const dropdown = part("VolumeDoubleClick")
        compare(dropdown.model[0], "File manager")
        mouseClick(dropdown)
        const list = findChild(dropdown, "list")
        tryVerify(() => list.opened)
        mouseClick(option(list, "Use as source"))
        compare(state.volume_double_click, 2)
        state.volume_double_click = 1
        compare(dropdown.current_value, "Contact sheet", "drop-down")

        state.auto_source = true
        const field = part("SourceNames")
        mouseClick(field)
        keyClick(Qt.Key_A)
        compare(state.source_names, "a")
        state.source_names = "CARD*"
        compare(field.text, "CARD*", "text field")
        compare(Fixture.calls.length, 5)
        verify(Fixture.calls.every(call => call === "setting_edited"))
    }

    function test_auto_hide_waits_for_notifications_and_keeps_its_state() {
        state.notify_auto_hide = true
        const box = part("NotifyAutoHide")
        verify(!box.enabled)
        mouseClick(box)
        verify(state.notify_auto_hide && box.checked)
        compare(Fixture.calls, [])
        mouseClick(part("NotifyFinished"))
        verify(box.enabled && box.checked)
    }

    function test_an_empty_name_field_shows_the_placeholder_only() {
        state.auto_source = true
        const field = part("SourceNames")
        compare(field.placeholder_text, "EOS_DIGITAL;UNTITLED")
        compare(field.text, "")
        compare(state.source_names, "")
        mouseClick(field)
        keyClick(Qt.Key_B)
        keyClick(Qt.Key_Backspace)
        compare(state.source_names, "")
        compare(Fixture.calls, ["setting_edited", "setting_edited"])
    }

    function test_suppressed_alerts_note_and_button() {
        verify(!part("ResetAlerts").enabled)
        compare(part("ResetAlertsNote").text, "No alerts are turned off.")
        state.has_suppressed_alerts = true
        compare(part("ResetAlertsNote").text, "Shows alerts turned off with \"Don't show again\".")
        mouseClick(part("ResetAlerts"))
        mouseClick(part("ExportSettings"))
        mouseClick(part("ImportSettings"))
        compare(Fixture.calls, ["reset_alerts", "export_settings", "import_settings"])
    }

    function test_columns_scroll_only_when_they_do_not_fit() {
        for (const name of ["GeneralLeft", "GeneralRight"]) {
            verify(!part(name).interactive, name + " holds still at the usual size")
            compare(part(name).x, name === "GeneralLeft" ? 32 : 536)
        }
        loader.height = 300
        verify(part("GeneralLeft").interactive, "a short page scrolls its column")
    }
}
