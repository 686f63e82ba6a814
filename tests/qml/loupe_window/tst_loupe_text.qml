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

    // image width, image height, frame width, frame height → the width the percent compares with
    function test_reference_width_data() {
        return [
            { tag: "a still as oriented", args: [6000, 4000, 1500, 1000], width: 6000 },
            { tag: "a portrait still", args: [4000, 6000, 1000, 1500], width: 4000 },
            { tag: "a clip recorded upright", args: [1920, 1080, 1080, 1920], width: 1080 },
            { tag: "its picture scaled down", args: [1920, 1080, 540, 960], width: 1080 },
            { tag: "a square picture", args: [1920, 1080, 1000, 1000], width: 1920 },
            { tag: "no size from the metadata", args: [0, 0, 1080, 1920], width: 1080 },
            { tag: "no picture yet", args: [1920, 1080, 0, 0], width: 1920 },
        ]
    }
    function test_reference_width(data) {
        compare(LoupeText.reference_width.apply(null, data.args), data.width)
    }

    function test_picture_aspect_never_fails() {
        compare(LoupeText.picture_aspect(0, 0, 0, 0), 1.5)
        compare(LoupeText.picture_aspect(0, 1000, 0, 0), 1.5)
        compare(LoupeText.picture_aspect(1500, 0, 300, 100), 3)
    }
}
