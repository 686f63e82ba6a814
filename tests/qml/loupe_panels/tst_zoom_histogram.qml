import QtQuick
import QtTest
import Reelwarden

// The Zoom and Histogram groups and the histogram chart on a real LoupeWindowState.
TestCase {
    id: test
    name: "ZoomAndHistogram"
    when: windowShown
    visible: true
    width: 420
    height: 700

    Component { id: zoom_component; ZoomGroup { state: Fixture.state } }
    Component { id: histogram_component; HistogramGroup { state: Fixture.state } }

    readonly property string peak: "M 0 150 L 128 0 L 255 150 Z"

    function init() {
        StylePalette.set_color_scheme(2)
        Fixture.reset()
        mouseMove(test, 410, 690)
    }
    function make(component) {
        const group = createTemporaryObject(component, test, { x: 12, y: 12 })
        verify(group)
        return group
    }

    // Zoom

    function test_zoom_defaults() {
        const group = make(zoom_component)
        compare(group.height, 36 + 8 + 28 + 8)
        compare(findChild(group, "zoom").checked, false)
        compare(findChild(group, "stops").current_index, 3)
        compare(findChild(group, "stops").label_at(3), "1")
        compare(findChild(group, "stops").labels.length, 10)
        compare(findChild(group, "lock_scrolling").enabled, false)
        compare(findChild(group, "lock_scrolling").checked, false)
        compare(findChild(group, "lock_scrolling").y, 36 + 8)
    }

    function test_a_step_while_unzoomed_zooms_and_calls_once() {
        const group = make(zoom_component)
        const stops = findChild(group, "stops")
        mouseClick(stops, stops.step_width * 3, 10)
        compare(Fixture.calls, [], "the stop already shown asks nothing")
        mouseClick(stops, stops.step_width * 4, 10)
        compare(Fixture.calls, ["zoom_changed | zoom_enabled=true zoom_index=4"])
        compare(findChild(group, "zoom").checked, true)
        compare(findChild(group, "lock_scrolling").enabled, true)
        Fixture.state.zoom_index = 7
        compare(stops.current_index, 7, "the controller's index still reaches the control")
    }

    function test_unticking_zoom_keeps_lock_and_drops_the_note() {
        Fixture.state.zoom_enabled = true
        Fixture.state.zoom_preview_only = true
        Fixture.state.frame_width = 1620
        const group = make(zoom_component)
        const note = findChild(group, "preview_note")
        verify(note.active)
        compare(note.item.text, "No full-size JPEG: zoom enlarges the 1620 px preview.")
        verify(Qt.colorEqual(note.item.color, "#8F5F00"))
        compare(group.height, 80 + 8 + note.height)
        const lock = findChild(group, "lock_scrolling")
        mouseClick(lock, 8, 14)
        compare(Fixture.state.lock_scrolling, true)
        compare(Fixture.calls, [], "Lock scrolling raises nothing")
        mouseClick(findChild(group, "zoom"), 8, 14)
        compare(Fixture.calls, ["zoom_changed | zoom_enabled=false zoom_index=3"])
        compare(lock.enabled, false)
        compare(lock.checked, true, "disabled, it keeps its tick")
        verify(!note.active, "no note while not zoomed, though the preview flag stays")
        tryCompare(group, "height", 80)
        mouseClick(lock, 8, 14)
        compare(Fixture.state.lock_scrolling, true, "a disabled box does not change")
    }

    function test_note_follows_the_frame_width_and_wraps() {
        Fixture.state.zoom_enabled = true
        Fixture.state.zoom_preview_only = true
        Fixture.state.frame_width = 6000
        const group = make(zoom_component)
        const note = findChild(group, "preview_note")
        compare(note.item.text, "No full-size JPEG: zoom enlarges the 6000 px preview.")
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(note.item.color, "#D29922"))
        compare(note.item.width, 368)
        compare(note.item.wrapMode, Text.WordWrap)
    }

    // Histogram

    function test_histogram_heights_data() {
        return [
            { tag: "open with a histogram", path: peak, open: true, height: 259.625, note: false },
            { tag: "closed with a histogram", path: peak, open: false, height: 28, note: false },
            { tag: "open, waiting", path: "", open: true, height: -1, note: true },
            { tag: "closed, waiting", path: "", open: false, height: -1, note: true },
        ]
    }
    function test_histogram_heights(data) {
        Fixture.state.histogram_luminance_path = data.path
        const group = make(histogram_component)
        if (!data.open) mouseClick(findChild(group, "header"), 100, 14)
        compare(group.expanded, data.open)
        const note = findChild(group, "wait_note")
        compare(note.active, data.note)
        compare(findChild(group, "chart").active, data.open)
        const expected = data.height >= 0 ? data.height
                       : (data.open ? 259.625 + 8 : 28 + 8) + note.height
        tryCompare(group, "height", expected)
        if (data.note) {
            compare(note.item.text, "The histogram appears once the image has loaded.")
            compare(note.y, data.open ? 259.625 + 8 : 36, "the note under a closed header")
            verify(note.height > 0)
        }
    }

    function test_histogram_chart_geometry() {
        const group = make(histogram_component)
        const chart = findChild(group, "chart")
        compare(chart.y, 36)
        compare(chart.item.width, 376)
        compare(chart.item.height, 223.625)
        const area = findChild(chart.item, "drawing_area")
        compare([area.x, area.y, area.width, area.height], [4, 4, 368, 215.625])
        const mode = findChild(group, "mode")
        compare([mode.x, mode.y, mode.width, mode.height], [292, 4, 80, 20])
    }

    function areas(chart) {
        const lum = findChild(chart, "luminance")
        let list = lum.active ? [{ path: lum.item.commands, color: lum.item.fill_color }] : []
        const channels = findChild(chart, "channels")
        for (let i = 0; i < channels.count; ++i)
            list.push({ path: channels.itemAt(i).commands, color: channels.itemAt(i).fill_color })
        return list
    }
    function test_chart_areas_data() {
        return [
            { tag: "luminance", rgb: false, lum: peak, areas: [[peak, "#995F5F64"]] },
            { tag: "rgb", rgb: true, lum: peak, areas: [["M 0 150 L 1 1 Z", "#73FF453A"], ["M 0 150 L 2 2 Z", "#7332D74B"],
                                                        ["M 0 150 L 3 3 Z", "#730A84FF"]] },
            { tag: "rgb without luminance", rgb: true, lum: "", areas: [] },
            { tag: "luminance, none yet", rgb: false, lum: "", areas: [] },
        ]
    }
    function test_chart_areas(data) {
        Fixture.state.histogram_rgb = data.rgb
        Fixture.state.histogram_luminance_path = data.lum
        Fixture.state.histogram_red_path = "M 0 150 L 1 1 Z"
        Fixture.state.histogram_green_path = "M 0 150 L 2 2 Z"
        Fixture.state.histogram_blue_path = "M 0 150 L 3 3 Z"
        const group = make(histogram_component)
        const found = areas(findChild(group, "chart").item)
        compare(found.length, data.areas.length)
        for (let i = 0; i < found.length; ++i) {
            compare(found[i].path, data.areas[i][0])
            verify(Qt.colorEqual(found[i].color, data.areas[i][1]), "area " + i + " " + found[i].color)
        }
    }

    function test_mode_switch_writes_first_and_works_while_closed() {
        Fixture.state.histogram_luminance_path = peak
        const group = make(histogram_component)
        const mode = findChild(group, "mode")
        const chart = findChild(group, "chart")
        mouseClick(mode, 60, 10)
        compare(Fixture.calls, ["histogram_mode_changed true | histogram_rgb=true"])
        compare(areas(chart.item).length, 3)
        mouseClick(mode, 60, 10)
        compare(Fixture.calls[1], "histogram_mode_changed true | histogram_rgb=true", "the segment already chosen")
        mouseClick(findChild(group, "header"), 100, 14)
        verify(!chart.active)
        mouseClick(mode, 20, 10)
        compare(Fixture.calls[2], "histogram_mode_changed false | histogram_rgb=false")
        verify(!group.expanded, "the switch does not open the group")
        Fixture.state.histogram_rgb = true
        compare(mode.rgb, true, "the controller's mode still reaches the switch")
    }

    function test_chart_colours_follow_the_theme_data() {
        return [ { tag: "light", scheme: 2, frame: "#E3E3E3", border: "#D1D1D1", lum: "#995F5F64" },
                 { tag: "dark", scheme: 1, frame: "#141414", border: "#38383A", lum: "#99B5B5BA" } ]
    }
    function test_chart_colours_follow_the_theme(data) {
        Fixture.state.histogram_luminance_path = peak
        const group = make(histogram_component)
        StylePalette.set_color_scheme(data.scheme)
        const chart = findChild(group, "chart").item
        verify(Qt.colorEqual(chart.color, data.frame))
        verify(Qt.colorEqual(chart.border.color, data.border))
        verify(Qt.colorEqual(areas(chart)[0].color, data.lum))
    }

    function test_chart_draws_the_curve_inside_the_inset() {
        // A full-height bar over the left half: its top reaches 4 px below the frame's top edge.
        Fixture.state.histogram_luminance_path = "M 0 150 L 0 0 L 128 0 L 128 150 Z"
        const group = make(histogram_component)
        tryCompare(findChild(group, "chart"), "y", 36)
        const chart = findChild(group, "chart").item
        waitForRendering(chart)
        const image = grabImage(test)
        const top = chart.mapToItem(test, 0, 0)
        const pixel = (x, y) => image.pixel(top.x + x, top.y + y)
        const fill = pixel(60, 100)
        const empty = pixel(300, 100)
        verify(!Qt.colorEqual(fill, empty), "the area is drawn")
        verify(Qt.colorEqual(pixel(60, 2), empty), "nothing above the inset")
        verify(Qt.colorEqual(pixel(60, 5), fill), "the top of the scale at 4 px")
        verify(Qt.colorEqual(pixel(60, 218), fill), "the base line at 4 px above the bottom")
        verify(Qt.colorEqual(pixel(60, 221), empty), "nothing below the inset")
    }
}
