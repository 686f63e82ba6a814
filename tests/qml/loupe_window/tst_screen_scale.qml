import QtQuick
import QtTest
import Reelwarden

// Runs at one and at two device pixels per pixel: the zoom percent and the zoomed size count device pixels.
LoupeTestCase {
    name: "LoupeScreenScale"

    function init() { make_loupe() }

    function test_zoom_percent_and_zoomed_size() {
        const scale = Screen.devicePixelRatio
        verify(scale === 1 || scale === 2, "scale " + scale)
        show_photo(1500, 1000, 6000, 4000)
        // The fitted picture is 1020 px wide: 17% of 6000 at one device pixel per pixel, 34% at two.
        compare(loupe.zoom_percent, scale === 1 ? 17 : 34)
        LoupeWindowState.image_width = 0
        compare(loupe.zoom_percent, scale === 1 ? 68 : 136)
        LoupeWindowState.zoom_enabled = true
        compare(loupe.zoom_percent, 100)
        LoupeWindowState.image_width = 4000
        LoupeWindowState.image_height = 3000
        tryVerify(() => loaded("zoom_view") !== null)
        compare(loaded("zoom_view").contentWidth, scale === 1 ? 4000 : 2000)
        compare(loaded("zoom_view").contentHeight, scale === 1 ? 3000 : 1500)
    }
}
