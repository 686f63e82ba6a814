import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "InspectorControls"
    when: windowShown
    visible: true
    width: 600
    height: 400

    property var picked: []
    property var modes: []
    property int toggles: 0

    ZoomControl { id: zoom; x: 50; y: 10; width: 300; labels: ["1×", "2×", "4×", "8×"]
                  onIndex_changed: index => test.picked.push(index) }
    ZoomControl { id: empty_zoom; x: 50; y: 60; width: 300; labels: []
                  onIndex_changed: index => test.picked.push(index) }
    HistogramModeSwitch { id: modes_switch; x: 50; y: 110; onMode_changed: rgb => test.modes.push(rgb) }
    CollapsibleGroup { id: group; x: 50; y: 150; width: 376; title: "Waveform" }
    FieldGroupHeader { id: header; x: 10; y: 200; width: 400; title: "Description"; field_count: 3
                       onToggled: test.toggles++ }

    function init() {
        StylePalette.set_color_scheme(2)
        mouseMove(test, 590, 390)
        test.picked = []
        test.modes = []
        test.toggles = 0
        zoom.current_index = 0
        zoom.labels = ["1×", "2×", "4×", "8×"]
        empty_zoom.current_index = 0
        modes_switch.rgb = false
        group.expanded = true
        header.count_text = ""
        header.field_count = 3
        header.expanded = true
    }

    function test_zoom_picks_the_nearest_stop_data() {
        return [ { tag: "149", x: 149, stop: 1 }, { tag: "150 rounds away from zero", x: 150, stop: 2 },
                 { tag: "left of the track", x: -40, stop: 0 }, { tag: "right of the track", x: 420, stop: 3 } ]
    }
    function test_zoom_picks_the_nearest_stop(data) {
        // Outside positions come from a drag that started on the track.
        mousePress(zoom, 0, 10)
        mouseMove(zoom, data.x, 10)
        mouseRelease(zoom, data.x, 10)
        compare(zoom.current_index, data.stop)
        compare(test.picked, data.stop === 0 ? [] : [data.stop])
    }

    function test_zoom_same_stop_asks_nothing() {
        zoom.current_index = 2
        mouseClick(zoom, 200, 10)
        mouseClick(zoom, 180, 10)
        compare(test.picked, [])
        mouseClick(zoom, 299, 10)
        compare(test.picked, [3])
        compare(zoom.current_index, 3)
    }

    function test_zoom_without_stops_goes_to_0_once() {
        empty_zoom.current_index = 2
        mouseClick(empty_zoom, 150, 10)
        mouseClick(empty_zoom, 250, 10)
        compare(empty_zoom.current_index, 0)
        compare(test.picked, [0], "one callback, then the same stop")
    }

    function test_zoom_geometry_data() {
        return [ { tag: "stop 0", index: 0, thumb: -8, filled: 0 }, { tag: "stop 2", index: 2, thumb: 192, filled: 200 } ]
    }
    function test_zoom_geometry(data) {
        zoom.current_index = data.index
        compare(zoom.height, 36)
        compare(zoom.step_width, 100)
        compare(findChild(zoom, "thumb").x, data.thumb)
        compare(findChild(zoom, "filled").width, data.filled)
        const labels = Array.from(zoom.children).filter(child => child.text !== undefined)
        compare(labels.length, 4)
        compare(labels[1].x, 90)
        compare(labels[1].width, 20)
        compare(labels[data.index].color, Theme.text)
        compare(labels[3].color, data.index === 3 ? Theme.text : Theme.text_secondary)
    }

    function test_mode_switch_reports_the_chosen_segment_data() {
        return [ { tag: "RGB from Lum", start: false, segment: 1, rgb: true },
                 { tag: "Lum from RGB", start: true, segment: 0, rgb: false },
                 { tag: "RGB again", start: true, segment: 1, rgb: true } ]
    }
    function test_mode_switch_reports_the_chosen_segment(data) {
        modes_switch.rgb = data.start
        compare(test.modes, [], "a host that sets rgb hears nothing")
        mouseClick(modes_switch, data.segment === 0 ? 20 : 60, 10)
        compare(modes_switch.rgb, data.rgb)
        compare(test.modes, [data.rgb])
        const segments = Array.from(modes_switch.children).filter(child => child.accessible_label !== undefined)
        compare(segments[0].Accessible.name, "Luminosity")
        compare(segments[1].Accessible.name, "RGB")
        compare(segments[data.segment].selected, true)
        compare(segments[1 - data.segment].selected, false)
        compare(segments[data.segment].color, Theme.surface_pressed)
    }

    function test_collapsible_group_flips_once_per_click() {
        compare(group.height, 28)
        mouseClick(group, 100, 14)
        verify(!group.expanded)
        compare(findChild(group, "chevron").rotation, -90)
        compare(group.accessible_expanded, false)
        mouseClick(group, 100, 14)
        verify(group.expanded)
        compare(findChild(group, "chevron").rotation, 0)
        mousePress(group, 100, 14)
        mouseMove(group, 100, 80)
        mouseRelease(group, 100, 80)
        verify(group.expanded, "a press released outside is no click")
    }

    function test_header_count_text_data() {
        return [ { tag: "note wins", note: "from 3 files", count: 1, text: "from 3 files" },
                 { tag: "0", note: "", count: 0, text: "0 fields" },
                 { tag: "1", note: "", count: 1, text: "1 field" },
                 { tag: "2", note: "", count: 2, text: "2 fields" },
                 { tag: "12", note: "", count: 12, text: "12 fields" } ]
    }
    function test_header_count_text(data) {
        header.count_text = data.note
        header.field_count = data.count
        compare(header.shown_count, data.text)
    }

    function test_header_one_toggle_per_completed_click() {
        mouseClick(header, 200, 17)
        compare(test.toggles, 1)
        verify(header.expanded, "the header keeps no state; the owner opens and closes")
        mousePress(header, 200, 17)
        mouseMove(header, 200, 90)
        mouseRelease(header, 200, 90)
        compare(test.toggles, 1)
    }

    function test_header_geometry_and_tint() {
        compare(header.height, 34)
        const base = Theme.surface_hover
        fuzzyCompare(header.color.a, 0.6, 0.01)
        mouseMove(header, 50, 10)
        compare(header.color, base)
        header.expanded = false
        compare(findChild(header, "chevron").rotation, -90)
        compare(findChild(header, "chevron").x, 8)
        compare(header.Accessible.checkable, false)
        compare(header.accessible_expanded, false)
    }
}
