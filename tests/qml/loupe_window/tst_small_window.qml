import QtQuick
import QtTest
import Reelwarden
import "../overlaps.js" as Overlaps

// A window smaller than the loupe's least size (640 × 400 is a 1280 × 800 screen at scale 2, 960 × 540 a
// 1920 × 1080 one): the layout keeps its least size and scrolls, so the picture keeps its room, the side
// panel and the transport bar lie whole inside it, and drags and keys still reach the picture and sliders.
LoupeTestCase {
    name: "LoupeSmallWindow"

    function init() { make_loupe() }

    function shrink(width, height) {
        loupe.width = width
        loupe.height = height
        LoupeWindowState.media_kind = 1
        LoupeWindowState.side_tab = 2
        LoupeWindowState.frame_width = 1920
        LoupeWindowState.frame_height = 1080
        LoupeWindowState.picture = Fixture.image(1920, 1080, "#3060c0")
        tryVerify(() => part("loupe_scroll").width === width && part("loupe_scroll").height === height)
        tryVerify(() => loaded("player_controls") !== null && loaded("inspector_panel") !== null)
        wait(0)
        return part("loupe_scroll")
    }
    // `item`'s rectangle in the key scope's content, which the scroll moves.
    function box(item) {
        const at = item.mapToItem(part("key_scope"), 0, 0)
        return { left: at.x, top: at.y, right: at.x + item.width, bottom: at.y + item.height }
    }
    function inside(inner, outer) {
        return inner.left >= outer.left - 0.5 && inner.top >= outer.top - 0.5 && inner.right <= outer.right + 0.5
               && inner.bottom <= outer.bottom + 0.5
    }

    function test_layout_keeps_its_least_size_data() {
        return [
            { tag: "640 × 400", width: 640, height: 400 },
            { tag: "640 × 372, less a frame", width: 640, height: 372 },
            { tag: "960 × 540", width: 960, height: 540 },
            { tag: "960 × 512, less a frame", width: 960, height: 512 },
        ]
    }
    function test_layout_keeps_its_least_size(data) {
        const scroll = shrink(data.width, data.height)
        verify(scroll.interactive)
        // A clip's transport bar needs more than the least 900 beside the side panel.
        const least_width = loaded("player_controls").minimum_width + 1 + 400
        verify(least_width > 900)
        compare(part("key_scope").width, Math.max(least_width, data.width))
        compare(part("key_scope").height, 560)
        const whole = box(part("key_scope"))
        const picture = box(part("picture_area"))
        // The least layout's picture area: 900 − 1 − 400 wide, 560 − 44 − 84 − 1 − 206 high.
        verify(picture.right - picture.left >= 499, JSON.stringify(picture))
        compare(picture.bottom - picture.top, 225)
        verify(loupe.fitted_picture_width >= 340, "fitted " + loupe.fitted_picture_width)
        for (const name of ["side_panel", "player_controls", "strip"])
            verify(inside(box(part(name)), whole), name + " " + JSON.stringify(box(part(name))))
        verify(box(part("side_panel")).left >= picture.right)
        compare(Overlaps.overlapping(part("key_scope")), [])
    }

    // Tab into the side panel scrolls it into view; the loupe's keys still work from there and from the
    // picture.
    function test_keyboard_reaches_the_side_panel_and_keys_still_work() {
        const scroll = shrink(640, 400)
        compare(scroll.contentX, 0)
        const tab = part("side_tab_2")
        tab.forceActiveFocus(Qt.TabFocusReason)
        tryVerify(() => scroll.contentX > 0)
        const seen = tab.mapToItem(loupe.contentItem, 0, 0)
        verify(seen.x >= 0 && seen.x + tab.width <= loupe.width, "tab at " + seen.x)
        verify(seen.y >= 0 && seen.y + tab.height <= loupe.height, "tab at " + seen.y)
        loupe.key_target.forceActiveFocus()
        Fixture.clear()
        keyClick(Qt.Key_Right)
        compare(calls(), ["key_pressed right false false"])
    }

    // A drag on the position slider seeks and a drag on the zoomed picture pans it: neither scrolls the
    // window's content instead.
    function test_drags_stay_with_the_slider_and_the_picture() {
        const scroll = shrink(640, 400)
        const slider = findChild(loaded("player_controls"), "position_slider")
        verify(slider)
        Fixture.clear()
        mousePress(slider, 20, 8)
        for (let step = 1; step <= 10; ++step) mouseMove(slider, 20 + 30 * step, 8, 16)
        mouseRelease(slider, 320, 8, Qt.LeftButton, Qt.NoModifier, 16)
        const seeks = calls().filter(call => call.startsWith("seek_to_fraction"))
        compare(seeks[seeks.length - 1], "seek_to_fraction " + (320 / slider.width).toFixed(3))
        compare(scroll.contentX, 0)
        compare(scroll.contentY, 0)

        LoupeWindowState.media_kind = 0
        show_photo(1500, 1000, 4000, 3000)
        LoupeWindowState.zoom_enabled = true
        tryVerify(() => loaded("zoom_view") !== null && loaded("zoom_view").width > 400)
        const view = loaded("zoom_view")
        const before = view.contentX
        mousePress(view, 300, 150)
        for (let step = 1; step <= 10; ++step) mouseMove(view, 300 - 20 * step, 150, 16)
        mouseRelease(view, 100, 150, Qt.LeftButton, Qt.NoModifier, 16)
        tryVerify(() => !view.moving && !scroll.moving)
        verify(view.contentX > before, "panned from " + before + " to " + view.contentX)
        compare(scroll.contentX, 0)
    }

    // At the tests' own size, larger than the least, nothing scrolls and the layout is the full one.
    function test_a_large_window_does_not_scroll() {
        verify(!part("loupe_scroll").interactive)
        compare(part("key_scope").width, loupe.width)
        compare(part("key_scope").height, loupe.height)
        compare(part("side_panel").width, 400)
    }
}
