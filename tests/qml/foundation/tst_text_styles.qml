import QtQuick
import QtTest
import Reelwarden

TestCase {
    name: "TextStyles"
    when: windowShown
    visible: true
    width: 400
    height: 300

    readonly property string long_text: "A caption far too long for the narrow box it has been given here"
    BodyText { id: body; width: 80; text: long_text }
    BodyText { id: body_off; enabled: false; text: "off" }
    SmallText { id: small; y: 30; width: 80; text: long_text }
    SmallText { id: small_off; enabled: false; text: "off" }
    PlainText { id: plain; y: 150; width: 80; text: long_text }
    MonoText { id: mono; y: 170; width: 80; text: long_text }
    BoldLabel { id: strong; y: 190; width: 80; text: long_text }
    RegularLabel { id: regular; y: 210; text: "Label" }
    SmallLabel { id: small_label; y: 230; text: "Note" }
    Heading { id: heading; y: 250; text: "Ingest" }

    function cleanup() { StylePalette.set_color_scheme(2) }

    function test_sizes_weights_and_colours_data() {
        return [
            { tag: "BodyText", item: body, size: 13, weight: 400, light: "#1D1D1F", dark: "#F2F2F7" },
            { tag: "BodyText disabled", item: body_off, size: 13, weight: 400, light: "#A5A5AA", dark: "#5C5C60" },
            { tag: "SmallText", item: small, size: 12, weight: 400, light: "#5F5F64", dark: "#B5B5BA" },
            { tag: "SmallText disabled", item: small_off, size: 12, weight: 400, light: "#A5A5AA", dark: "#5C5C60" },
            { tag: "PlainText", item: plain, size: 13, weight: 400, light: "#1D1D1F", dark: "#F2F2F7" },
            { tag: "MonoText", item: mono, size: 12, weight: 400, light: "#1D1D1F", dark: "#F2F2F7" },
            { tag: "BoldLabel", item: strong, size: 13, weight: 600, light: "#1D1D1F", dark: "#F2F2F7" },
            { tag: "RegularLabel", item: regular, size: 13, weight: 400, light: "#1D1D1F", dark: "#F2F2F7" },
            { tag: "SmallLabel", item: small_label, size: 11, weight: 400, light: "#5F5F64", dark: "#B5B5BA" },
            { tag: "Heading", item: heading, size: 22, weight: 600, light: "#1D1D1F", dark: "#F2F2F7" }
        ]
    }
    function test_sizes_weights_and_colours(data) {
        compare(data.item.font.pixelSize, data.size)
        compare(data.item.font.weight, data.weight)
        verify(Qt.colorEqual(data.item.color, data.light))
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(data.item.color, data.dark), "recoloured in place")
        compare(data.item.Accessible.name, data.item.text)
    }

    function test_overflow() {
        verify(body.truncated, "BodyText elides")
        verify(strong.truncated, "BoldLabel elides")
        verify(!plain.truncated && plain.clip, "PlainText is cut at the box edge")
        verify(!mono.truncated && mono.clip, "MonoText is cut at the box edge")
        verify(small.lineCount > 1, "SmallText wraps")
        verify(small.height > body.height, "and grows with its lines")
    }

    function test_mono_uses_a_fixed_width_font() {
        const narrow = Qt.createQmlObject('import Reelwarden; MonoText { text: "iiiiiiiiii" }', this)
        const wide = Qt.createQmlObject('import Reelwarden; MonoText { text: "WWWWWWWWWW" }', this)
        fuzzyCompare(narrow.implicitWidth, wide.implicitWidth, 2)  // the last glyph's bearing differs
        narrow.destroy()
        wide.destroy()
    }
}
