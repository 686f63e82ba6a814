import QtQuick
import QtTest
import Reelwarden

LoupeTestCase {
    name: "LoupeZoom"

    // A photo's picture area: 1059 × 712; the fitted box 1027 × 680.
    function init() { make_loupe() }
    function badge() { return part("file_type_badge") }

    function test_file_type_badge_positions_data() {
        const landscape_width = 1020
        const portrait_width = 1000 / 1500 * 680
        return [
            { tag: "landscape", frame: [1500, 1000], zoom: false, x: (1027 - landscape_width) / 2 + 24, y: 668 },
            { tag: "portrait", frame: [1000, 1500], zoom: false, x: (1027 - portrait_width) / 2 + 24, y: 668 },
            { tag: "no size known: 3:2", frame: [0, 0], zoom: false, x: (1027 - landscape_width) / 2 + 24, y: 668 },
            { tag: "pinned while zoomed", frame: [1500, 1000], zoom: true, x: 16, y: 712 - 36 },
        ]
    }
    function test_file_type_badge_positions(data) {
        if (data.frame[0] > 0) show_photo(data.frame[0], data.frame[1], 0, 0)
        LoupeWindowState.file_types = "CR3+JPG"
        LoupeWindowState.zoom_enabled = data.zoom
        compare(part("picture_area").width, 1059)
        compare(part("picture_area").height, 712)
        fuzzyCompare(badge().x, data.x, 1e-6)
        fuzzyCompare(badge().y, data.y, 1e-6)
        compare(badge().item.text, "CR3+JPG")
    }

    function zoom_view() { return loaded("zoom_view") }
    function zoom_on_4000() {
        show_photo(1000, 750, 4000, 3000)
        LoupeWindowState.zoom_enabled = true
        tryVerify(() => zoom_view() !== null)
        return zoom_view()
    }

    function test_zoom_view_size_and_centre() {
        const view = zoom_on_4000()
        compare(view.contentWidth, 4000 / Screen.devicePixelRatio)
        compare(view.contentWidth, 4000, "this registration runs at one device pixel per pixel")
        compare(view.contentHeight, 3000)
        compare(view.contentX, 2000 - 1059 / 2)
        compare(view.contentY, 1500 - 712 / 2)
        compare(findChild(view, "enlarged_preview").visible, true)
        LoupeWindowState.zoom_picture = Fixture.image(4000, 3000, "blue")
        compare(findChild(view, "enlarged_preview").visible, false)
    }

    // A centre near the picture's edge shows the edge at the view's edge, never a gap.
    function test_centre_clamps_data() {
        return [
            { tag: "left top", cx: 0, cy: 0, x: 0, y: 0 },
            { tag: "right bottom", cx: 1, cy: 1, x: 4000 - 1059, y: 3000 - 712 },
            { tag: "inside", cx: 0.25, cy: 0.75, x: 1000 - 1059 / 2, y: 2250 - 712 / 2 },
        ]
    }
    function test_centre_clamps(data) {
        LoupeWindowState.zoom_index = 2  // ¾: start at another size so the change re-centres
        const view = zoom_on_4000()
        LoupeWindowState.zoom_centre_x = data.cx
        LoupeWindowState.zoom_centre_y = data.cy
        LoupeWindowState.zoom_index = 3
        compare(view.contentX, data.x)
        compare(view.contentY, data.y)
    }

    function test_a_drag_writes_the_centre() {
        const view = zoom_on_4000()
        const before = view.contentX
        mousePress(view, 600, 400)
        for (let step = 1; step <= 10; ++step) mouseMove(view, 600 - 30 * step, 400, 16)
        mouseRelease(view, 300, 400, Qt.LeftButton, Qt.NoModifier, 16)
        tryVerify(() => !view.moving)
        verify(view.contentX > before)
        fuzzyCompare(LoupeWindowState.zoom_centre_x, (1059 / 2 + view.contentX) / 4000, 1e-9)
        fuzzyCompare(LoupeWindowState.zoom_centre_y, (712 / 2 + view.contentY) / 3000, 1e-9)
        verify(LoupeWindowState.zoom_centre_x > 0.5)
    }

    function test_another_item_data() {
        return [
            { tag: "not locked: back to the middle", lock: false, x: 2000 - 1059 / 2, cx: 0.5 },
            { tag: "locked: the same region", lock: true, x: 1000 - 1059 / 2, cx: 0.25 },
        ]
    }
    function test_another_item(data) {
        const view = zoom_on_4000()
        LoupeWindowState.lock_scrolling = data.lock
        LoupeWindowState.zoom_centre_x = 0.25
        LoupeWindowState.current_index = 1
        compare(LoupeWindowState.zoom_centre_x, data.cx)
        compare(view.contentX, data.x)
    }

    function test_zoom_badge_stepping_data() {
        return [
            { tag: "fitted: + switches at the level", zoomed: false, index: 3, sign: "plus", after: 3 },
            { tag: "fitted: − switches at the level", zoomed: false, index: 3, sign: "minus", after: 3 },
            { tag: "zoomed: + steps", zoomed: true, index: 3, sign: "plus", after: 4 },
            { tag: "zoomed: − steps", zoomed: true, index: 3, sign: "minus", after: 2 },
            { tag: "+ at the last level", zoomed: true, index: 9, sign: "plus", after: 9 },
            { tag: "− at the first level", zoomed: true, index: 0, sign: "minus", after: 0 },
        ]
    }
    function test_zoom_badge_stepping(data) {
        show_photo(1500, 1000, 6000, 4000)
        LoupeWindowState.zoom_index = data.index
        LoupeWindowState.zoom_enabled = data.zoomed
        const field = createTemporaryQmlObject("import QtQuick; TextInput { width: 80; height: 20 }", loupe.contentItem)
        field.forceActiveFocus()
        Fixture.clear()
        const pill = loaded("zoom_badge")
        compare(part("zoom_badge").x, 1059 - 136)
        mouseClick(findChild(pill, data.sign))
        compare(calls(), ["zoom_changed true " + data.after])
        verify(loupe.key_target.activeFocus)
        compare(findChild(loaded("zoom_badge"), "percent").text,
                Math.round(LoupeWindowState.zoom_levels[data.after] * 100) + "%")
    }

    function test_no_zoom_badge_for_a_recording() {
        show_photo(1500, 1000, 6000, 4000)
        LoupeWindowState.media_kind = 2
        verify(!part("zoom_badge").active)
    }
}
