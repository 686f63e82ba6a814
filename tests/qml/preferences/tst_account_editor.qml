import QtQuick
import QtTest
import Reelwarden

// The cloud-account editor over the real window and state object: Save's rule, the provider's
// texts, the error line, Cancel and Escape (which also forget the typed secret), and a backdrop that
// lets nothing through.
TestCase {
    id: test
    name: "AccountEditor"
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
        state.account_editor_open = false
        window.width = 1040
        window.height = 780
        window.minimumWidth = 1040
        window.minimumHeight = 780
        tryVerify(() => window.width === 1040 && window.height === 780)
    }

    function init() {
        state.account_editor_open = false
        state.selected_page = 3
        state.account_bucket = ""
        state.account_key_id = ""
        state.account_path = ""
        state.account_label = ""
        state.account_error = ""
        Fixture.set_accounts(0)
        Fixture.clear_calls()
    }

    function part(name) { return findChild(window.contentItem, name) }
    function open(provider, editing) {
        Fixture.open_account_editor(provider, editing)
        tryVerify(() => part("EditorSave") !== null)
    }
    function type_into(name, text) {
        const field = part(name)
        field.focus_at(field.text.length)
        for (const character of text) keyClick(character)
    }

    function test_save_follows_the_rule_data() {
        return [
            { tag: "all filled, new", endpoint: "https://e", bucket: "b", key: "k", secret: "s", editing: false, enabled: true },
            { tag: "no secret, new", endpoint: "https://e", bucket: "b", key: "k", secret: "", editing: false, enabled: false },
            { tag: "no secret, editing", endpoint: "https://e", bucket: "b", key: "k", secret: "", editing: true, enabled: true },
            { tag: "no address", endpoint: "", bucket: "b", key: "k", secret: "s", editing: true, enabled: false },
            { tag: "no bucket", endpoint: "https://e", bucket: "", key: "k", secret: "s", editing: false, enabled: false },
            { tag: "no key id", endpoint: "https://e", bucket: "b", key: "", secret: "s", editing: true, enabled: false },
            { tag: "spaces count", endpoint: " ", bucket: " ", key: " ", secret: " ", editing: false, enabled: true },
        ]
    }
    function test_save_follows_the_rule(data) {
        open(4, data.editing)
        state.account_endpoint = data.endpoint
        state.account_bucket = data.bucket
        state.account_key_id = data.key
        state.account_secret = data.secret
        compare(part("EditorSave").enabled, data.enabled)
        mouseClick(part("EditorSave"))
        compare(Fixture.calls, data.enabled ? ["account_saved"] : [])
    }

    function test_typing_fills_the_state_and_enables_save() {
        open(1, false)
        type_into("AccountBucket", "media")
        type_into("AccountKeyId", "0051")
        verify(!part("EditorSave").enabled, "a new account needs its secret")
        type_into("AccountSecret", "x")
        verify(part("EditorSave").enabled)
        compare(state.account_bucket, "media")
        compare(state.account_key_id, "0051")
        compare(state.account_secret, "x")
        compare(findChild(part("AccountSecret"), "input").echoMode, TextInput.Password)
        compare(Fixture.calls, [], "typing asks the controller nothing")
    }

    // The field proposes "https://"; a whole address typed after it keeps its own scheme alone, and the
    // cursor stays at the end for the rest of it.
    function test_a_typed_scheme_replaces_the_proposed_one() {
        open(4, false)
        compare(part("AccountEndpoint").text, "https://")
        type_into("AccountEndpoint", "http://127.0.0.1:19571")
        compare(state.account_endpoint, "http://127.0.0.1:19571")
        compare(findChild(part("AccountEndpoint"), "input").text, "http://127.0.0.1:19571")
        compare(part("AccountEndpoint").cursor_position, 22)
        type_into("AccountEndpoint", "/")
        compare(state.account_endpoint, "http://127.0.0.1:19571/")
    }

    function test_texts_per_provider_data() {
        return [
            { tag: "Amazon S3", provider: 0, noun: "secret access key", placeholder: "Secret access key", key: "Access key ID" },
            { tag: "Backblaze B2", provider: 1, noun: "application key", placeholder: "Secret application key", key: "Key ID" },
            { tag: "Wasabi", provider: 2, noun: "secret key", placeholder: "Secret key", key: "Access key" },
            { tag: "Cloudflare R2", provider: 3, noun: "secret access key", placeholder: "Secret access key", key: "Access key ID" },
            { tag: "S3-compatible", provider: 4, noun: "secret key", placeholder: "Secret key", key: "Access key" },
        ]
    }
    function test_texts_per_provider(data) {
        for (const editing of [false, true]) {
            open(data.provider, editing)
            compare(part("EditorTitle").text, data.tag)
            compare(part("EditorSubtitle").text, editing
                    ? "Change the account; leave the " + data.noun + " empty to keep it."
                    : "Connect to " + data.tag + " by entering your credentials.")
            compare(part("AccountSecret").placeholder_text, editing ? "Unchanged" : data.placeholder)
            compare(part("AccountKeyId").placeholder_text, data.key)
            compare(part("EditorFooterNote").text, "The " + data.noun + " is stored in the system keyring. "
                    + "Connect checks the account when you need it.")
            state.account_editor_open = false
        }
    }

    function test_the_error_line_comes_and_goes_and_the_card_grows() {
        open(3, false)
        const card = part("EditorCard")
        waitForRendering(card)
        const height = card.height
        verify(!part("AccountError").item)
        state.account_error = "The address must be a full https:// address of the provider's S3 endpoint."
        verify(part("AccountError").item)
        compare(part("AccountError").item.color, Theme.danger)
        tryVerify(() => card.height > height, 1000, "the card grows")  // at the layout's next polish
        compare(card.y, (780 - card.height) / 2, "and stays centred")
        state.account_error = ""
        verify(!part("AccountError").item)
        tryCompare(card, "height", height)
    }

    function test_cancel_and_escape_close_only_the_editor_and_forget_the_secret_data() {
        return [{ tag: "Cancel", escape: false }, { tag: "Escape", escape: true }]
    }
    function test_cancel_and_escape_close_only_the_editor_and_forget_the_secret(data) {
        window.requestActivate()
        tryVerify(() => window.active)
        open(0, false)
        type_into("AccountSecret", "typed")
        compare(state.account_secret, "typed")
        if (data.escape) keyClick(Qt.Key_Escape)
        else mouseClick(part("EditorCancel"))
        verify(!state.account_editor_open)
        compare(state.account_secret, "")
        compare(state.selected_page, 3, "the window stays on its page")
        verify(window.visible)
        compare(Fixture.calls, [], "neither cancels the window")
    }

    // In a window smaller than the card (scale 2 on a 1280 × 800 screen) the card scrolls, and the
    // keyboard's way to Save brings it into view.
    function test_a_card_larger_than_the_window_scrolls_to_save() {
        window.minimumWidth = 0
        window.minimumHeight = 0
        window.width = 638
        window.height = 373
        open(0, false)
        const scroll = part("EditorScroll")
        tryVerify(() => scroll.width === 638 && scroll.interactive)
        const save = part("EditorSave")
        state.account_bucket = "footage"
        state.account_key_id = "AKIA"
        state.account_secret = "secret"
        tryVerify(() => save.enabled)
        save.forceActiveFocus()
        tryVerify(() => {
            const at = save.mapToItem(window.contentItem, 0, 0)
            return at.x >= 0 && at.y >= 0 && at.x + save.width <= 638 && at.y + save.height <= 373
        }, 2000, "Save scrolled into the window")
    }

    function test_the_backdrop_and_the_card_swallow_clicks() {
        Fixture.set_accounts(1)
        open(0, true)
        const list = part("AccountList")
        const behind = list.mapToItem(window.contentItem, 40, 20)  // the page's first account row
        mouseClick(window.contentItem, behind.x, behind.y)
        mouseClick(window.contentItem, 1000, 700)  // beside the card: the footer's OK lies behind it
        mouseClick(part("EditorCard"), 600, 20)  // the card's empty top right
        verify(state.account_editor_open)
        compare(state.selected_account, -1)
        compare(Fixture.calls, [])
    }
}
