import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "PopupLines"
    when: windowShown
    visible: true
    width: 600
    height: 400

    Item {
        id: host
        property int flat_clicks: 0
        property bool flat_enabled: true
        property bool incremental: false
        property bool allowed: true
        property string note: "Copy new files only; skip files already ingested."
        property var option_toggles: []
        property bool photos: true
        property var type_toggles: []

        FlatButton { id: flat; x: 10; y: 10; width: 200; text: "Reset to defaults"; enabled: host.flat_enabled
                     onClicked: host.flat_clicks++ }
        FlatButton { id: bare_flat; x: 250; y: 10 }
        OptionSelect { id: option; x: 10; y: 60; width: 300; text: "Incremental ingest"; description: host.note
                       checked: host.incremental; enabled: host.allowed
                       onToggled: v => { host.option_toggles.push(v); host.incremental = v } }
        MediaTypeToggle { id: photos; x: 10; y: 140; width: 300; text: "Photos"; detail: "1,204 files"
                          icon: "picture"; checked: host.photos
                          onToggled: v => { host.type_toggles.push(v); host.photos = v } }
        MediaTypeToggle { id: plain; x: 10; y: 180; width: 300; text: "Audio" }
    }

    function init() {
        mouseMove(flat, 1, 1)
        mouseMove(test, 590, 390)
        StylePalette.set_color_scheme(2)
        host.flat_clicks = 0
        host.flat_enabled = true
        host.incremental = false
        host.allowed = true
        host.note = "Copy new files only; skip files already ingested."
        host.option_toggles = []
        host.photos = true
        host.type_toggles = []
    }

    // FlatButton
    function test_flat_button_looks_data() {
        return [{ tag: "light idle", scheme: 2, hover: false, enabled: true, fill: "#FFFFFF", text: "#1d1d1f" },
                { tag: "light hover", scheme: 2, hover: true, enabled: true, fill: "#F0F0F0", text: "#1d1d1f" },
                { tag: "light disabled hover", scheme: 2, hover: true, enabled: false, fill: "#FFFFFF", text: "#a5a5aa" },
                { tag: "dark hover", scheme: 1, hover: true, enabled: true, fill: "#444446", text: "#f2f2f7" },
                { tag: "dark disabled", scheme: 1, hover: false, enabled: false, fill: "#1c1c1e", text: "#5c5c60" }]
    }
    function test_flat_button_looks(data) {
        StylePalette.set_color_scheme(data.scheme)
        host.flat_enabled = data.enabled
        if (data.hover) mouseMove(flat, 4, 16)
        const fill = grabImage(flat).pixel(4, 16)
        if (data.hover && data.enabled) verify(Qt.colorEqual(fill, data.fill), `${fill}`)
        else verify(Qt.colorEqual(flat.color, "#00000000"), "no fill without an enabled hover")
        verify(Qt.colorEqual(flat.children[0].color, data.text))
    }

    function test_flat_button_clicks_only_while_enabled() {
        mouseClick(flat)
        flat.Accessible.pressAction()
        compare(host.flat_clicks, 2)
        host.flat_enabled = false
        mouseClick(flat)
        flat.Accessible.pressAction()
        compare(host.flat_clicks, 2)
    }

    function test_flat_button_size_and_centred_label() {
        compare(flat.height, 32)
        const label = flat.children[0]
        fuzzyCompare(label.x + label.width / 2, flat.width / 2, 1)
        compare(flat.implicitWidth, Math.ceil(label.implicitWidth) + 24)
        compare(bare_flat.width, 24, "an empty text still leaves 12 px on each side")
    }

    // OptionSelect
    function test_option_note_comes_and_goes() {
        compare(option.height, 28 + option.children[1].item.height)
        verify(Qt.colorEqual(option.children[1].item.color, "#5f5f64"))
        compare(option.children[1].item.x + option.children[1].x, 24)
        host.note = ""
        compare(option.height, 28)
        compare(option.children[1].item, null)
    }

    function test_option_asks_and_host_stores() {
        mouseClick(option, 10, 14)
        mouseClick(option, 10, 14)
        compare(host.option_toggles, [true, false])
        host.incremental = true
        compare(option.children[0].checked, true, "the host's state still arrives after clicks")
        mouseClick(option, 40, 36)
        compare(host.option_toggles, [true, false], "a click on the note does nothing")
    }

    function test_disabled_option_ignores_clicks_and_keeps_its_note_colour() {
        host.allowed = false
        mouseClick(option, 10, 14)
        compare(host.option_toggles, [])
        verify(Qt.colorEqual(option.children[1].item.color, "#5f5f64"))
    }

    function test_long_note_is_one_elided_line() {
        host.note = "Only after every checksum matches, which for a large card can take a very long while indeed."
        const note = option.children[1].item
        compare(note.lineCount, 1)
        verify(note.truncated)
        compare(note.width, option.width - 24)
    }

    // MediaTypeToggle
    function test_type_toggle_asks_and_host_stores() {
        mouseClick(photos, 200, 14)
        mouseClick(photos, 200, 14)
        compare(host.type_toggles, [false, true])
        host.photos = false
        compare(photos.checked, false)
        photos.Accessible.toggleAction()
        compare(host.type_toggles, [false, true, true])
        compare(photos.Accessible.role, Accessible.CheckBox)
    }

    function test_type_toggle_cells() {
        const icon = photos.children[1]
        const caption = photos.children[2]
        const detail = photos.children[3]
        compare(icon.x, 24)
        compare(icon.y, 6)
        compare(caption.x, 48)
        compare(detail.x + detail.width, photos.width, "the detail ends at the right edge")
        compare(caption.width, photos.width - 48 - 8 - detail.width)
        compare(plain.children[2].x, 48, "without a pictogram the caption stays aligned")
        compare(plain.children[3].width, 0)
    }
}
