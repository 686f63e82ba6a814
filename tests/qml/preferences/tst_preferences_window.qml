import QtQuick
import QtTest
import Reelwarden

// The window frame on the real state object: page choice and title, Escape's order, the footer.
TestCase {
    id: test
    name: "PreferencesWindow"
    when: windowShown

    property var window: null
    readonly property var state: PreferencesWindowState

    function initTestCase() {
        const component = Qt.createComponent("qrc:/Reelwarden/ui/preferences/PreferencesWindow.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        window.show()
        tryVerify(() => window.visible && window.width === 1040)
    }
    function cleanupTestCase() { window.destroy() }

    function init() {
        state.selected_page = 0
        state.account_editor_open = false
        state.settings_changed = false
        Fixture.clear_calls()
    }

    function part(name) { return findChild(window.contentItem, name) }
    function activate() {
        window.requestActivate()
        tryVerify(() => window.active)
    }

    function test_fixed_size_and_bands() {
        compare(window.minimumWidth, 1040)
        compare(window.maximumWidth, 1040)
        compare(window.minimumHeight, 780)
        compare(window.maximumHeight, 780)
        compare(part("PageArea").y, 81)
        compare(part("PageArea").height, 634)
        compare(part("PageTab0").x, 154)
        compare(part("PageTab7").x, 154 + 92 * 7)
        const footer = window.contentItem
        compare(part("Ok").width, 88)
        compare(part("Cancel").mapToItem(footer, 0, 0).x, 728)
        compare(part("Apply").mapToItem(footer, 0, 0).x, 828)
        compare(part("Ok").mapToItem(footer, 0, 0).x, 928)
        compare(part("ResetToDefaults").mapToItem(footer, 0, 0).x, 24)
    }

    function test_a_tab_click_changes_page_and_title() {
        mouseClick(part("PageTab6"))
        compare(state.selected_page, 6)
        compare(window.title, "Files and cache")
        compare(part("PageTab6").label, "Files & cache")
        mouseClick(part("PageTab2"))
        compare(window.title, "Transfers")
        verify(part("Page2").item, "the Transfers page is made")
        verify(!part("Page0").item, "the General page is gone")
        compare(Fixture.calls, [], "a tab click asks the controller nothing")
    }

    function test_a_page_outside_the_list_shows_nothing_data() {
        return [{ tag: "8", page: 8 }, { tag: "-1", page: -1 }]
    }
    function test_a_page_outside_the_list_shows_nothing(data) {
        state.selected_page = data.page
        compare(window.title, "")
        for (let i = 0; i < 8; ++i) {
            verify(!part("PageTab" + i).selected, "tab " + i)
            verify(!part("Page" + i).active, "page " + i)
        }
    }

    function test_escape_closes_the_editor_then_cancels() {
        activate()
        state.account_editor_open = true
        keyClick(Qt.Key_Escape)
        verify(!state.account_editor_open)
        compare(Fixture.calls, [])
        keyClick(Qt.Key_Escape)
        compare(Fixture.calls, ["cancel"])
    }

    function test_escape_with_a_list_open_only_closes_the_list() {
        activate()
        const dropdown = findChild(part("Page0").item, "VolumeDoubleClick")
        mouseClick(dropdown)
        const list = findChild(dropdown, "list")
        tryVerify(() => list.opened)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !list.opened)
        compare(Fixture.calls, [])
        keyClick(Qt.Key_Escape)
        compare(Fixture.calls, ["cancel"])
    }

    function test_footer_buttons() {
        state.selected_page = 1
        mouseClick(part("ResetToDefaults"))
        state.selected_page = 6
        mouseClick(part("ResetToDefaults"))
        mouseClick(part("Apply"))
        state.settings_changed = true
        mouseClick(part("Apply"))
        mouseClick(part("Ok"))
        mouseClick(part("Cancel"))
        compare(Fixture.calls, ["reset_to_defaults 1", "reset_to_defaults 6", "apply", "ok", "cancel"])
    }
}
