import QtQuick
import QtTest
import "qrc:/Reelwarden/ui/loupe/loupe_text.js" as LoupeText

TestCase {
    name: "LoupeText"

    // zoomed, factor, frame width, fitted width, reference width, device scale → percent
    function test_zoom_percent_data() {
        return [
            { tag: "zoomed", args: [true, 0.75, 0, 0, 0, 1], percent: 75 },
            { tag: "fitted", args: [false, 1, 1500, 1020, 6000, 1], percent: 17 },
            { tag: "fitted at two device pixels", args: [false, 1, 1500, 1020, 6000, 2], percent: 34 },
            { tag: "half rounds up", args: [false, 1, 200, 1, 200, 1], percent: 1 },
            { tag: "no picture", args: [false, 1, 0, 1020, 6000, 1], percent: 0 },
            { tag: "not a number", args: [false, 1, 1500, NaN, 6000, 1], percent: 0 },
            { tag: "beyond the int range", args: [false, 1, 1500, 1e12, 1, 1], percent: 2147483647 },
            { tag: "zoomed beyond", args: [true, 1e12, 0, 0, 0, 1], percent: 2147483647 },
        ]
    }
    function test_zoom_percent(data) {
        compare(LoupeText.zoom_percent.apply(null, data.args), data.percent)
    }

    function test_picture_aspect_never_fails() {
        compare(LoupeText.picture_aspect(0, 0, 0, 0), 1.5)
        compare(LoupeText.picture_aspect(0, 1000, 0, 0), 1.5)
        compare(LoupeText.picture_aspect(1500, 0, 300, 100), 3)
    }
}
