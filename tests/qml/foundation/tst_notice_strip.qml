import QtQuick
import QtTest
import Reelwarden

TestCase {
    name: "NoticeStrip"
    when: windowShown
    visible: true
    width: 300
    height: 200

    NoticeStrip {
        id: strip
        width: 200
        height: implicitHeight
        text: "ExifTool could not be started, so metadata is neither read nor written until it is installed."
    }

    function cleanup() { StylePalette.set_color_scheme(2) }

    function test_wrapped_text_decides_the_height() {
        const text = strip.children[0]
        verify(text.lineCount >= 3, `${text.lineCount} lines`)
        compare(strip.height, text.implicitHeight + 16)
        compare(text.x, 12)
        compare(text.y, 8)
        compare(text.width, 180)
        const line = strip.children[1]
        compare(line.y, strip.height - 1)
        compare(line.height, 1)
    }

    function test_colours_data() {
        return [{ tag: "light", scheme: 2, fill: "#FFFFFF", text: "#8F5F00", line: "#D1D1D1" },
                { tag: "dark", scheme: 1, fill: "#242426", text: "#D29922", line: "#38383A" }]
    }
    function test_colours(data) {
        StylePalette.set_color_scheme(data.scheme)
        const image = grabImage(strip)
        verify(Qt.colorEqual(image.pixel(4, 4), data.fill))
        verify(Qt.colorEqual(image.pixel(100, strip.height - 1), data.line))
        verify(Qt.colorEqual(strip.children[0].color, data.text))
    }
}
