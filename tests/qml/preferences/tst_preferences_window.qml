import QtQuick
import QtTest
import Reelwarden
import "../overlaps.js" as Overlaps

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

    function cleanup() {
        window.width = 1040
        window.height = 780
        window.minimumWidth = 1040
        window.minimumHeight = 780
    }

    // The size the window takes at scale 2 on a 1280 × 800 screen, less a window manager's frame.
    function shrink() {
        window.minimumWidth = 0
        window.minimumHeight = 0
        window.width = 638
        window.height = 373
    }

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

    // Every page fits the window's own page area: nothing scrolls at the size the pages are laid out for.
    function test_at_its_own_size_no_page_scrolls() {
        for (let page = 0; page < 8; ++page) {
            state.selected_page = page
            waitForRendering(window.contentItem)
            verify(!part("PageScroll").interactive, `page ${page} scrolls in 1040 × 634`)
            verify(!part("PageBar").interactive)
        }
    }

    // On a screen too small for the window (scale 2 on a 1280 × 800 screen leaves 640 × 400 less the
    // frame) the window opens smaller: the footer stays whole in it, each page keeps its own layout and
    // scrolls to its far corner, and the last tab is reached.
    function test_a_window_smaller_than_its_size_scrolls_its_pages() {
        shrink()
        tryVerify(() => part("PageArea").height < 634)
        const inside = item => {
            const at = item.mapToItem(window.contentItem, 0, 0)
            return at.x >= 0 && at.y >= 0 && at.x + item.width <= window.width && at.y + item.height <= window.height
        }
        for (const name of ["ResetToDefaults", "Cancel", "Apply", "Ok"])
            verify(inside(part(name)), name + " is in the window")
        const scroll = part("PageScroll")
        for (let page = 0; page < 8; ++page) {
            state.selected_page = page
            const shown = part("Page" + page).item
            tryVerify(() => shown && scroll.page === shown)
            compare(scroll.contentX, 0)
            compare(scroll.contentY, 0)
            verify(shown.width >= shown.implicitWidth && shown.height >= shown.implicitHeight, "page " + page)
            compare(scroll.interactive, shown.implicitWidth > scroll.width || shown.implicitHeight > scroll.height)
            if (page !== 1)  // the Templates page scrolls by itself
                verify(scroll.interactive, `page ${page} scrolls in ${scroll.width} × ${scroll.height}`)
            tryVerify(() => Overlaps.overlapping(shown).length === 0, 2000,
                      `page ${page}: ${Overlaps.overlapping(shown).join("; ")}`)
        }
        const bar = part("PageBar")
        verify(bar.interactive)
        const last = part("PageTab7")
        last.forceActiveFocus()
        tryVerify(() => last.mapToItem(bar, 0, 0).x + last.width <= bar.width)
        part("PageTab0").forceActiveFocus()
        tryVerify(() => part("PageTab0").mapToItem(bar, 0, 0).x >= 0)
    }

    // Opened on a page (as "Preferences › Metadata" opens it), the window has the keyboard on that page's tab.
    function test_opened_on_a_page_its_tab_has_the_keyboard_data() {
        return [{ tag: "General", page: 0 }, { tag: "Metadata", page: 4 }, { tag: "Colour profiles", page: 7 }]
    }
    function test_opened_on_a_page_its_tab_has_the_keyboard(data) {
        window.hide()
        part("PageTab1").forceActiveFocus(Qt.TabFocusReason)
        state.selected_page = data.page
        window.show()
        activate()
        tryVerify(() => part("PageTab" + data.page).activeFocus, 2000, "the tab of the page shown")
    }

    // Tabbing to a control outside the shown part of a page scrolls the page to it.
    function test_the_page_follows_the_keyboard() {
        shrink()
        state.selected_page = 0
        const scroll = part("PageScroll")
        tryVerify(() => scroll.interactive)
        const shown_whole = item => {
            const at = item.mapToItem(scroll, 0, 0)
            return at.x >= 0 && at.y >= 0 && at.x + item.width <= scroll.width && at.y + item.height <= scroll.height
        }
        for (const name of ["ImportSettings", "Startup0", "VolumeDoubleClick"]) {
            const control = findChild(part("Page0").item, name)
            verify(control, name)
            control.forceActiveFocus()
            tryVerify(() => shown_whole(control), 2000, name + " is scrolled into view")
        }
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
