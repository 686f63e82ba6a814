import QtQuick
import QtTest
import Reelwarden

// The Cloud page on the real state object: the buttons follow the selection and the row's check,
// hand on the selected row, and every account of a long list can be reached.
TestCase {
    id: test
    name: "CloudPage"
    when: windowShown
    visible: true
    width: 1040
    height: 634

    readonly property var state: PreferencesWindowState

    Loader {
        id: loader
        width: 1040
        height: 634
        source: "qrc:/Reelwarden/ui/preferences/CloudPage.qml"
    }

    function part(name) { return findChild(loader.item, name) }
    function list() { return part("AccountList") }
    function row(i) {
        list().forceLayout()  // the list makes its rows at its next layout
        const rows = list().contentItem.children
        for (let k = 0; k < rows.length; ++k)
            if (rows[k].index === i) return rows[k]
        return null
    }

    function init() {
        state.selected_provider = 0
        state.selected_account = -1
        state.include_xmp = true
        Fixture.set_accounts(0)
        Fixture.clear_calls()
    }

    function test_buttons_follow_the_selection_data() {
        return [
            { tag: "none", statuses: ["Not connected"], select: -1, edit: false, connect: false, remove: false, caption: "Connect" },
            { tag: "first", statuses: ["Not connected"], select: 0, edit: true, connect: true, remove: true, caption: "Connect" },
            { tag: "connected", statuses: ["Connected"], select: 0, edit: true, connect: true, remove: true, caption: "Disconnect" },
            { tag: "at the end", statuses: ["Connected", "Not connected"], select: 2, edit: false, connect: false, remove: false, caption: "Connect" },
            { tag: "past the end", statuses: ["Connected"], select: 7, edit: false, connect: false, remove: false, caption: "Connect" },
            { tag: "connecting", statuses: ["Connecting…"], select: 0, edit: true, connect: false, remove: true, caption: "Connect" },
            { tag: "check failed", statuses: ["the keys don't give access to this bucket"], select: 0, edit: true, connect: true, remove: true, caption: "Connect" },
        ]
    }
    function test_buttons_follow_the_selection(data) {
        Fixture.set_accounts(data.statuses.length, data.statuses)
        state.selected_account = data.select
        compare(part("EditAccount").enabled, data.edit, "Edit…")
        compare(part("ConnectAccount").enabled, data.connect, "Connect")
        compare(part("RemoveAccount").enabled, data.remove, "Remove")
        compare(part("ConnectAccount").text, data.caption)
        verify(part("AddAccount").enabled)
        mouseClick(part("EditAccount"))
        mouseClick(part("ConnectAccount"))
        mouseClick(part("RemoveAccount"))
        mouseClick(part("AddAccount"))
        const expected = []
        if (data.edit) expected.push("account_selected " + data.select)
        if (data.connect) expected.push((data.caption === "Disconnect" ? "account_row_action " : "connect_account ") + data.select)
        if (data.remove) expected.push("remove_account " + data.select)
        expected.push("add_account")
        compare(Fixture.calls, expected)
    }

    function test_a_check_ending_enables_connect_again() {
        Fixture.set_accounts(2, ["Not connected", "Connecting…"])
        state.selected_account = 1
        verify(!part("ConnectAccount").enabled)
        Fixture.set_accounts(2, ["Not connected", "Connected"])
        verify(part("ConnectAccount").enabled)
        compare(part("ConnectAccount").text, "Disconnect")
        compare(findChild(row(1), "AccountStatus").color, Theme.success)
        verify(findChild(row(1), "AccountCheckMark").item, "connected rows have the check mark")
        verify(!findChild(row(0), "AccountCheckMark").item)
    }

    function test_rows_select_on_click_and_edit_on_double_click() {
        Fixture.set_accounts(3)
        mouseClick(row(1))
        compare(state.selected_account, 1)
        verify(row(1).selected && !row(0).selected)
        compare(Fixture.calls, [], "a click asks the controller nothing")
        mouseDoubleClickSequence(row(2))
        compare(state.selected_account, 2)
        compare(Fixture.calls, ["account_selected 2"])
    }

    // Five accounts do not fit the 200 px frame: the list scrolls, and each row can be shown and chosen.
    function test_every_account_of_a_long_list_can_be_reached() {
        Fixture.set_accounts(5)
        list().forceLayout()
        compare(part("AccountsTable").height, 200)
        verify(list().contentHeight > list().height, "the rows are taller than the frame")
        for (let i = 0; i < 5; ++i) {
            list().positionViewAtIndex(i, ListView.Contain)
            waitForRendering(list())
            const r = row(i)
            const top = r.mapToItem(list(), 0, 0).y
            verify(top >= 0 && top + r.height <= list().height + 0.5, "row " + i + " lies inside the frame")
            mouseClick(r)
            compare(state.selected_account, i)
        }
        list().positionViewAtBeginning()
        mouseWheel(list(), 20, 20, 0, -360)
        tryVerify(() => row(4) && row(4).mapToItem(list(), 0, 0).y + 40 <= list().height + 0.5, 2000, "the wheel scrolls to the last row")
    }

    function test_the_note_shows_only_without_accounts() {
        verify(part("NoAccountsNote").item)
        compare(part("NoAccountsNote").item.text, "No accounts yet. Add… connects a bucket.")
        Fixture.set_accounts(1, ["Connecting…"])
        verify(!part("NoAccountsNote").item, "an account still connecting counts")
        Fixture.set_accounts(0)
        verify(part("NoAccountsNote").item)
    }

    function test_provider_rows_ask_and_highlight_the_selected_provider() {
        const providers = findChild(loader.item, "ProviderColumn")
        const rows = []
        for (let i = 0; i < 5; ++i) rows.push(findChildOfType(providers, "modelData", state.provider_names[i]))
        compare(part("ProviderTitle").text, "Amazon S3")
        mouseClick(rows[3])
        compare(Fixture.calls, ["provider_selected 3"])
        compare(state.selected_provider, 0, "the controller changes the provider, not the row")
        state.selected_provider = 3
        verify(rows[3].selected && !rows[0].selected)
        compare(part("ProviderTitle").text, "Cloudflare R2")
        state.selected_provider = 9
        compare(part("ProviderTitle").text, "")
    }

    function test_include_xmp_writes_and_reports_each_toggle() {
        mouseClick(part("IncludeXmp"))
        verify(!state.include_xmp)
        mouseClick(part("IncludeXmp"))
        verify(state.include_xmp)
        compare(Fixture.calls, ["setting_edited", "setting_edited"])
        state.include_xmp = false
        verify(!part("IncludeXmp").checked)
    }

    function test_the_key_store_sentence() {
        compare(part("KeyStoreSentence").text, "Keys are stored in the " + state.credential_store_name + ", never in settings.json.")
        compare(state.credential_store_name, "system keyring")
    }

    function findChildOfType(parent, property, value) {
        const stack = [parent]
        while (stack.length) {
            const item = stack.pop()
            if (item[property] === value) return item
            for (let i = 0; i < item.children.length; ++i) stack.push(item.children[i])
        }
        return null
    }

    // A failed check's message can be read whole: it wraps in the Status column and its row grows;
    // a row that did not fail keeps its one line.
    function test_a_failed_checks_message_is_drawn_whole() {
        Fixture.set_accounts(2, ["the bucket answered HTTP 403: the keys don't give access to this bucket", "Connected"])
        const failed = row(0)
        const status = findChild(failed, "AccountStatus")
        tryVerify(() => status.lineCount >= 2, 1000, "the message wraps")
        verify(!status.truncated)
        verify(failed.height > 40)
        verify(status.y + status.contentHeight <= failed.height)
        compare(row(1).height, 40)
        compare(row(1).y, failed.y + failed.height, "the next row follows the taller one")
    }
}
