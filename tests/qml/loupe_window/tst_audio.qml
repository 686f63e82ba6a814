import QtQuick
import QtTest
import Reelwarden

LoupeTestCase {
    name: "AudioView"

    // The picture area of a recording: 1059 × (963 − 44 − 84 − 1 − 206) = 1059 × 628.
    readonly property real area_width: 1059
    readonly property real area_height: 628

    function init() {
        make_loupe()
        LoupeWindowState.media_kind = 2
        tryVerify(() => loaded("audio_view") !== null && loaded("audio_view").height === area_height)
    }
    function view() { return loaded("audio_view") }
    function tracks(count, audible) {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push({ index: i, name: "Track " + (i + 1), detail: "48 kHz", audible: audible === undefined || audible[i],
                        waveform_commands: "M 0 50 L 1000 10 L 1000 90 Z" })
        return list
    }

    function test_the_aspect_is_reported_at_creation() {
        compare(view().width, area_width)
        compare(view().height, area_height)
        const aspect = (area_width - 216) / ((area_height - 52) - 8)
        fuzzyCompare(LoupeWindowState.waveform_aspect, aspect, 1e-9)
    }

    function test_lane_aspect_data() {
        return [
            { tag: "no tracks", count: 0, lane: area_height - 52 - 8 },
            { tag: "one track", count: 1, lane: area_height - 52 - 8 },
            { tag: "three tracks", count: 3, lane: (area_height - 52 - 16) / 3 - 8 },
        ]
    }
    function test_lane_aspect(data) {
        Fixture.set_tracks(tracks(3))
        Fixture.set_tracks(tracks(data.count))
        const aspect = (area_width - 216) / data.lane
        fuzzyCompare(LoupeWindowState.waveform_aspect, aspect, 1e-9)
        // Written before the redraw is asked for.
        compare(calls()[calls().length - 1], "waveform_resized " + aspect.toFixed(3))
        compare(part("audio_view").item.track_count, data.count)
        compare(findChild(view(), "audio_placeholder").active, data.count === 0)
    }

    function test_playhead_data() {
        return [
            { tag: "window start", position: 0.25, start: 0.25, span: 0.5, shown: true, x: 183 },
            { tag: "window end", position: 0.75, start: 0.25, span: 0.5, shown: true, x: 183 + (area_width - 200) },
            { tag: "before the window", position: 0.2, start: 0.25, span: 0.5, shown: false },
            { tag: "after the window", position: 0.8, start: 0.25, span: 0.5, shown: false },
            { tag: "zero span", position: 0.5, start: 0.5, span: 0, shown: true, x: 183 },
        ]
    }
    function test_playhead(data) {
        LoupeWindowState.waveform_view_start = data.start
        LoupeWindowState.waveform_view_span = data.span
        LoupeWindowState.position = data.position
        const playhead = findChild(view(), "playhead")
        compare(playhead.visible, data.shown)
        if (data.shown) fuzzyCompare(playhead.x, data.x, 1e-6)
    }

    // A press (any button) and every move while pressed seek within the visible window.
    function test_seek_mapping_data() {
        return [
            { tag: "left edge", x: 0, button: Qt.LeftButton, fraction: "0.250" },
            { tag: "middle", x: (area_width - 200) / 2, button: Qt.LeftButton, fraction: "0.500" },
            { tag: "right button", x: (area_width - 200) / 2, button: Qt.RightButton, fraction: "0.500" },
            { tag: "middle button on the last pixel", x: area_width - 201, button: Qt.MiddleButton,
              fraction: (0.25 + 0.5 * (area_width - 201) / (area_width - 200)).toFixed(3) },
        ]
    }
    function test_seek_mapping(data) {
        LoupeWindowState.waveform_view_start = 0.25
        LoupeWindowState.waveform_view_span = 0.5
        Fixture.clear()
        mousePress(findChild(view(), "seek_area"), data.x, 100, data.button)
        mouseRelease(findChild(view(), "seek_area"), data.x, 100, data.button)
        compare(calls(), ["seek_to_fraction " + data.fraction])
    }

    function test_a_drag_beyond_the_edges_clamps() {
        LoupeWindowState.waveform_view_start = 0.8
        LoupeWindowState.waveform_view_span = 0.5  // reaches past the end of the recording
        const area = findChild(view(), "seek_area")
        Fixture.clear()
        mousePress(area, 100, 100)
        mouseMove(area, area.width + 300, 100)
        mouseMove(area, -300, 100)
        mouseRelease(area, -300, 100)
        const r = 100 / area.width
        compare(calls(), ["seek_to_fraction " + Math.min(0.8 + 0.5 * r, 1).toFixed(3), "seek_to_fraction 1.000",
                          "seek_to_fraction 0.800"])
        verify(loupe.key_target.activeFocus)
    }

    function test_a_press_on_the_labels_does_not_seek() {
        Fixture.set_tracks(tracks(1))
        Fixture.clear()
        mouseClick(view(), 100, 100)
        compare(calls().filter(call => call.startsWith("seek")), [])
    }

    // The switches send the record's index; the waveform dims while the track is not heard.
    function test_track_rows() {
        const list = tracks(2, [true, false])
        list[0].index = 4
        list[1].index = 5
        Fixture.set_tracks(list)
        tryVerify(() => all_named(view(), "mute").length === 2
                        && all_named(view(), "mute")[1].mapToItem(view(), 0, 0).y > area_height / 2, 5000,
                  "the second row is laid out below the first")
        const mutes = all_named(view(), "mute")
        const solos = all_named(view(), "solo")
        const waves = all_named(view(), "waveform")
        compare(mutes.length, 2)
        Fixture.clear()
        mouseClick(mutes[1])
        mouseClick(solos[0])
        compare(calls(), ["track_mute_toggled 5", "track_solo_toggled 4"])
        compare(mutes[1].checked, false, "the switch waits for the controller's row")
        compare(waves[0].opacity, 1.0)
        compare(waves[1].opacity, 0.3)
        compare(waves[1].view_width, LoupeWindowState.waveform_path_width)
        compare(mutes[0].accessible_label, "Mute Track 1")
    }

    function test_ticks_stand_at_their_offsets() {
        Fixture.set_ticks([{ label: "0:00", offset: 0 }, { label: "0:30", offset: 0.5 }])
        const labels = all_named(view(), "tick")
        compare(labels.length, 2)
        compare(labels[1].text, "|0:30")
        compare(labels[1].x, 183 + 0.5 * (area_width - 200))
    }
}
