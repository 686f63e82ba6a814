import QtQuick
import QtTest
import Reelwarden

// Runs at one and at two device pixels per pixel: the zoom percent and the zoomed size count device pixels,
// and what must be readable is checked in the pixels drawn.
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
        // A 1080 × 1920 clip, its stored size 1920 × 1080: fitted 382.5 wide of its 1080.
        show_photo(540, 960, 1920, 1080)
        LoupeWindowState.media_kind = 1
        compare(loupe.fitted_picture_width, 382.5)
        compare(loupe.zoom_percent, scale === 1 ? 35 : 71)
        show_photo(1500, 1000, 6000, 4000)
        LoupeWindowState.zoom_enabled = true
        compare(loupe.zoom_percent, 100)
        LoupeWindowState.image_width = 4000
        LoupeWindowState.image_height = 3000
        tryVerify(() => loaded("zoom_view") !== null)
        compare(loaded("zoom_view").contentWidth, scale === 1 ? 4000 : 2000)
        compare(loaded("zoom_view").contentHeight, scale === 1 ? 3000 : 1500)
    }

    // A track's detail line (the recording's format as the controller writes it; "48 kHz · 24" for a
    // 48 kHz 24-bit track) is drawn whole from the card's left margin, under the name, at the window's
    // default size and at its smallest.
    function test_track_detail_reads_whole_data() {
        const rows = []
        for (const size of [{ tag: "default size", width: 1440, height: 900 }, { tag: "smallest", width: 900, height: 560 }])
            for (const detail of ["48 kHz \u00B7 24", "44.056 kHz \u00B7 32f"])
                rows.push({ tag: size.tag + ", " + detail, width: size.width, height: size.height, detail: detail })
        return rows
    }
    function test_track_detail_reads_whole(data) {
        loupe.width = data.width
        loupe.height = data.height
        LoupeWindowState.media_kind = 2
        const track = index => ({ index: index, name: "Track " + (index + 1), detail: data.detail, audible: true,
                                  waveform_commands: "" })
        Fixture.set_tracks([track(0), track(1)])
        // The picture area of a recording is the window less 44 + 84 + 1 + 206.
        tryVerify(() => loaded("audio_view") !== null && loaded("audio_view").height === data.height - 335)
        const details = all_named(loupe.contentItem, "detail")
        compare(details.length, 2)
        tryVerify(() => details[1].mapToItem(loupe.contentItem, 0, 0).y > details[0].mapToItem(loupe.contentItem, 0, 0).y)
        const image = grabImage(loupe.contentItem)
        // Device pixels of the window from its top left corner (at two per pixel the grab may hold only
        // the top left part of the window, which is where the cards are).
        const ratio = loupe.device_scale
        for (const label of details) {
            compare(label.text, data.detail)
            verify(!label.truncated, "not elided")
            // The columns of the card that hold ink in the label's band, in window pixels.
            const card = label.parent.parent
            compare(card.objectName, "card")
            const at = card.mapToItem(loupe.contentItem, 0, 0)
            const band = label.mapToItem(loupe.contentItem, 0, 0)
            verify((at.x + card.width) * ratio <= image.width && (band.y + label.height) * ratio <= image.height,
                   "the card is in the grabbed pixels")
            const fill = image.pixel(Math.round((at.x + 4) * ratio), Math.round((band.y + 1) * ratio))
            let first = -1, last = -1
            for (let x = Math.ceil((at.x + 2) * ratio); x < Math.floor((at.x + card.width - 2) * ratio); ++x)
                for (let y = Math.ceil(band.y * ratio); y < Math.floor((band.y + label.height) * ratio); ++y)
                    if (!Qt.colorEqual(image.pixel(x, y), fill)) {
                        if (first < 0) first = x
                        last = x
                        break
                    }
            verify(first >= 0, "the detail is drawn")
            const left = first / ratio - at.x
            verify(left >= 12 && left < 14, "starts at the card's margin: " + left)
            verify((last + 1) / ratio - at.x <= 148, "ends inside the 136 px line: " + ((last + 1) / ratio - at.x))
        }
    }
}
