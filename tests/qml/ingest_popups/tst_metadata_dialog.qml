import QtQuick
import QtTest
import Reelwarden
import ReelwardenTest

// The metadata template dialog over its real state; the rows are what the controller puts in.
TestCase {
    id: test
    name: "MetadataTemplateDialog"
    when: windowShown

    property var dialog: null
    readonly property var labels: ["Creator", "Copyright notice", "Credit line", "Rights usage terms", "Contact email", "Contact URL"]

    function rows() {
        const found = []
        const column = findChild(dialog.contentItem, "title").parent
        for (let i = 0; i < column.children.length; ++i)
            if (column.children[i].label !== undefined && column.children[i].index !== undefined) found.push(column.children[i])
        return found
    }

    function init() {
        DialogFixture.set_rows(["creator", "copyright", "credit", "usage_terms", "email", "url"], labels,
                               ["Ann Lee", "", "", "", "", ""])
        DialogFixture.clear_calls()
        dialog = Qt.createComponent("qrc:/Reelwarden/ui/ingest/MetadataTemplateDialog.qml").createObject(null, {visible: true})
        verify(dialog !== null)
        tryVerify(() => dialog.visible)
        waitForRendering(dialog.contentItem)
    }
    function cleanup() {
        dialog.destroy()
        dialog = null
        wait(0)
    }

    function test_six_rows_in_order() {
        compare(rows().map(row => findChild(row, "label").text), labels.map(label => label + ":"))
        compare(findChild(rows()[0], "field").text, "Ann Lee")
        compare(dialog.title, "Metadata template")
        compare(dialog.width, 520)
        compare(findChild(rows()[0], "field").x, 162)
        compare(findChild(rows()[0], "field").width, 520 - 48 - 162)
    }

    // Each showing, the first one and every one after, puts the keyboard in the first field with its
    // cursor after the stored text, whatever had the keyboard when the dialog last closed.
    function test_each_showing_starts_on_the_first_field() {
        const first = () => findChild(rows()[0], "field")
        tryVerify(() => findChild(first(), "input").activeFocus, 1000, "the first field as it opens")
        compare(first().cursor_position, "Ann Lee".length)
        findChild(rows()[3], "field").focus_at(0)
        dialog.visible = false
        DialogFixture.set_rows(["creator", "copyright", "credit", "usage_terms", "email", "url"], labels,
                               ["Bo Ek", "", "", "", "", ""])
        dialog.visible = true
        tryVerify(() => findChild(first(), "input").activeFocus, 1000, "the first field as it opens again")
        compare(first().text, "Bo Ek")
        compare(first().cursor_position, "Bo Ek".length)
        keyClick(Qt.Key_S)
        compare(DialogFixture.value(0), "Bo Eks", "typing goes into it")
    }

    function test_typing_writes_the_rows_value() {
        const field = findChild(rows()[4], "field")
        mouseClick(field)
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_B)
        compare(DialogFixture.value(4), "ab")
        compare(DialogFixture.value(0), "Ann Lee")
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Enter)
        compare(DialogFixture.calls, [])
        verify(findChild(field, "input").activeFocus)
    }

    function test_buttons_and_the_close_request() {
        mouseClick(findChild(dialog.contentItem, "cancel_button"))
        mouseClick(findChild(dialog.contentItem, "ok_button"))
        dialog.close()
        compare(DialogFixture.calls, ["close", "done", "close"])
    }

    // Escape is a "Cancel" wherever the keyboard is, and a field's typing stays its own.
    function test_escape_cancels_from_any_control_data() {
        return [{ tag: "the first field", holder: () => findChild(rows()[0], "field") },
                { tag: "the last field", holder: () => findChild(rows()[5], "field") },
                { tag: "OK", holder: () => findChild(dialog.contentItem, "ok_button") }]
    }
    function test_escape_cancels_from_any_control(data) {
        tryVerify(() => findChild(findChild(rows()[0], "field"), "input").activeFocus)
        const holder = data.holder()
        if (holder.focus_at) holder.focus_at(0)
        else holder.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Escape)
        compare(DialogFixture.calls, ["close"])
    }

    // At its own height nothing scrolls; on a screen too short for it (scale 2 on 1280 × 800) the
    // buttons stay whole in the window and the rows scroll, to the field that takes the keyboard too.
    function test_the_buttons_stay_in_a_short_window_data() {
        return [{ tag: "its own height", height: 0 }, { tag: "short", height: 300 }]
    }
    function test_the_buttons_stay_in_a_short_window(data) {
        const scroll = findChild(dialog.contentItem, "rows_scroll")
        if (data.height) {
            dialog.minimumHeight = 0
            dialog.height = data.height
        }
        const height = data.height || scroll.contentHeight + 68
        tryVerify(() => dialog.contentItem.height === height, 1000, `the window ${dialog.contentItem.height} high`)
        for (const name of ["cancel_button", "ok_button"]) {
            const button = findChild(dialog.contentItem, name)
            const at = button.mapToItem(dialog.contentItem, 0, 0)
            verify(at.y >= scroll.height && at.y + button.height <= height - 24,
                   `${name} at ${at.y}, the rows ${scroll.height} high in ${height}`)
        }
        compare(scroll.interactive, data.height > 0)
        const last = findChild(rows()[5], "field")
        last.focus_at(0)
        tryVerify(() => last.mapToItem(scroll, 0, 0).y + last.height <= scroll.height, 1000, "the last field in view")
    }

    function test_minimum_width() {
        compare(dialog.minimumWidth, 290)
        dialog.width = 290
        waitForRendering(dialog.contentItem)
        compare(findChild(rows()[0], "field").width, 80)
    }

    function test_colours_follow_the_scheme() {
        StylePalette.set_color_scheme(2)
        compare(dialog.color, Qt.color("#FFFFFF"))
        compare(findChild(dialog.contentItem, "subtitle").color, Qt.color("#5F5F64"))
        StylePalette.set_color_scheme(1)
        compare(dialog.color, Qt.color("#242426"))
        compare(findChild(dialog.contentItem, "subtitle").color, Qt.color("#B5B5BA"))
    }
}
