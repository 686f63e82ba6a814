import QtQuick
import QtTest
import Reelwarden
import ReelwardenTest

PopupCase {
    name: "TemplatePopup"
    popup_component: Component { TemplatePopup {} }

    property templateRow blank
    readonly property templateRow photos: TemplateSamples.load_preset(blank, 0, 0)

    function init_template(kind, row) {
        IngestFixture.set({template_kind: kind})
        IngestWindowState.template = row
    }

    function test_geometry_data() {
        return [{tag: "narrow", width: 400, card: 352, x: 24, content: 288}, {tag: "wide", width: 1200, card: 640, x: 280, content: 576}]
    }
    function test_geometry(data) {
        init_template(0, photos)
        open(data.width, 900)
        const card = part("card")
        compare(card.width, data.card)
        compare(card.x, data.x)
        compare(card.y, (900 - card.height) / 2)
        compare(part("editor").width, data.content)
        compare(part("description").width, data.content)
        compare(part("presets").x, part("heading").width + 8)
        compare(part("presets").x + part("presets").width, data.content)
        compare(in_window(part("done_button")).x + part("done_button").width, data.x + data.card - 32)
        compare(part("reset_link").x, 0)
        compare(in_window(part("reset_link")).x, data.x + 24)
        if (data.width === 400) verify(part("description").truncated)
    }

    // In a window shorter than the popup, the card stops 24 px from the window's edges, its body scrolls
    // inside it and the button row stays in view; in a tall window the card is as tall as its content.
    function test_a_short_window_scrolls_the_body_data() {
        return [{tag: "short", height: 480, scrolls: true}, {tag: "tall", height: 1400, scrolls: false}]
    }
    function test_a_short_window_scrolls_the_body(data) {
        init_template(0, photos)
        open(1000, data.height)
        const card = part("card")
        const body = part("body_view")
        compare(body.interactive, data.scrolls)
        if (data.scrolls) {
            compare(card.height, data.height - 48)
            compare(card.y, 24)
            verify(body.contentHeight > body.height)
        } else {
            compare(card.height, body.contentHeight + 81)
        }
        const done = in_window(part("done_button"))
        verify(done.y >= card.y && done.y + part("done_button").height <= card.y + card.height,
               "the button row is in the card: " + done.y)
        if (data.scrolls) {
            const editor = part("editor")
            body.contentY = body.contentHeight - body.height
            waitForRendering(key_scope)
            const bottom = body.mapFromItem(editor, 0, editor.height).y
            verify(bottom > 0 && bottom <= body.height, "the editor's end scrolls into view: " + bottom)
        }
    }

    function test_heading_and_description_data() {
        const rest = " Saved for every ingest, as in Preferences › Templates."
        return [
            {tag: "photos", kind: 0, heading: "Photos", description: "RAW, JPEG and sidecar files." + rest},
            {tag: "video", kind: 1, heading: "Video", description: "Clips with their chapters and sidecar files." + rest},
            {tag: "any other kind", kind: 7, heading: "Audio", description: "Recordings with their takes and tracks." + rest},
        ]
    }
    function test_heading_and_description(data) {
        init_template(data.kind, photos)
        open(1000)
        compare(part("heading").text, data.heading)
        compare(part("description").text, data.description)
        compare(part("description").color, Qt.color("#5F5F64"))
        compare(part("presets").media_kind, data.kind)
    }

    // Typing edits the state's template; the controller's own write shows at once.
    function test_edits_are_stored_and_rewrites_show() {
        init_template(0, photos.with_folder("Day"))
        open(1000)
        const folder = findChild(part("editor"), "folder_field")
        folder.focus_at(3)
        keyClick(Qt.Key_X)
        compare(IngestWindowState.template.folder, "Dayx")
        IngestWindowState.template = photos.with_folder("Reset")
        compare(folder.text, "Reset")
        compare(findChild(folder, "input").text, "Reset")
    }

    function test_done_only_while_valid_data() {
        return [{tag: "valid", folder: "Day", enabled: true}, {tag: "folder error", folder: "a/../b", enabled: false}]
    }
    function test_done_only_while_valid(data) {
        init_template(0, photos.with_folder(data.folder))
        open(1000)
        compare(part("done_button").enabled, data.enabled)
        mouseClick(part("done_button"))
        mouseClick(part("reset_link"))
        // The preset picker has a Cancel of its own.
        mouseClick(findChild(part("footer_right"), "cancel_button"))
        compare(IngestFixture.calls, (data.enabled ? ["close_template(true)"] : []).concat(["template_default()", "close_template(false)"]))
    }

    function test_escape_from_a_template_field_reaches_the_key_scope() {
        init_template(0, photos)
        open(1000)
        verify(key_scope.activeFocus)
        const folder = findChild(part("editor"), "folder_field")
        folder.focus_at(0)
        verify(folder.has_focus)
        keyClick(Qt.Key_Escape)
        compare(escapes, 1)
    }

    function test_backdrop_swallows_clicks() {
        init_template(0, photos)
        open(1000)
        mouseClick(key_scope, 5, 5)
        mouseClick(part("card"), part("card").width / 2, 10)
        compare(clicks_beneath, 0)
        compare(IngestFixture.calls, [])
    }
}
