import QtQuick
import QtTest
import Reelwarden

// The column of the "View" tab on a real LoupeWindowState: which parts exist for each kind, where
// they sit, and the expanded flags that outlive the panel.
TestCase {
    id: test
    name: "InspectorPanel"
    when: windowShown
    visible: true
    width: 420
    height: 900

    // The window root's five flags, as the loupe window keeps them.
    QtObject {
        id: window_flags
        property bool playback_expanded: true
        property bool waveform_expanded: true
        property bool tracks_expanded: true
        property bool zoom_expanded: true
        property bool highlights_expanded: true
    }

    Component {
        id: panel_component
        InspectorPanel { state: Fixture.state; flags: window_flags }
    }

    Component {
        id: window_panel_component
        InspectorPanel {}
    }

    function init() {
        StylePalette.set_color_scheme(2)
        Fixture.reset()
        for (const flag of ["playback", "waveform", "tracks", "zoom", "highlights"]) window_flags[flag + "_expanded"] = true
    }

    function make_panel() {
        const panel = createTemporaryObject(panel_component, test)
        verify(panel)
        return panel
    }
    function part(panel, name) { return findChild(panel, name) }
    function shown_parts(panel) {
        const names = ["playback_header", "playback", "waveform_header", "waveform", "tracks_header", "tracks",
                       "zoom_header", "zoom", "histogram", "highlights_header", "highlights"]
        return names.filter(name => part(panel, name).active)
    }
    function close_all() {
        for (const flag of ["playback", "waveform", "tracks", "zoom", "highlights"]) window_flags[flag + "_expanded"] = false
    }
    function header_click(panel, name) { mouseClick(part(panel, name).item, 100, 14) }

    function test_parts_and_height_by_kind_data() {
        // A histogram is known, so the Histogram group is its 259.625 without the wait note.
        return [
            { tag: "photo", kind: 0, closed: false, height: 551.625,
              parts: ["zoom_header", "zoom", "histogram", "highlights_header", "highlights"] },
            { tag: "video", kind: 1, closed: false, height: 707.625,
              parts: ["playback_header", "playback", "zoom_header", "zoom", "histogram", "highlights_header", "highlights"] },
            { tag: "audio", kind: 2, closed: false, height: 12 + 28 + 8 + 112 + 8 + 28 + 8 + 88 + 8 + 28 + 8 + 8 + 12,
              parts: ["playback_header", "playback", "waveform_header", "waveform", "tracks_header", "tracks"] },
            { tag: "audio, every group closed", kind: 2, closed: true, height: 124,
              parts: ["playback_header", "waveform_header", "tracks_header"] },
            { tag: "video, every group closed", kind: 1, closed: true, height: 12 + 28 + 8 + 28 + 8 + 259.625 + 8 + 28 + 12,
              parts: ["playback_header", "zoom_header", "histogram", "highlights_header"] },
        ]
    }
    function test_parts_and_height_by_kind(data) {
        Fixture.state.histogram_luminance_path = "M 0 150 L 128 0 L 255 150 Z"
        Fixture.state.media_kind = data.kind
        if (data.closed) close_all()
        const panel = make_panel()
        compare(shown_parts(panel), data.parts)
        compare(panel.implicitHeight, data.height)
        compare(panel.width, 400)
        let y = 12
        for (const name of data.parts) {
            const loader = part(panel, name)
            compare(loader.x, 12, name)
            compare(loader.y, y, name)
            compare(loader.item.width, 376, name)
            y += loader.height + 8
        }
    }

    function test_opening_tracks_adds_its_rows() {
        Fixture.state.media_kind = 2
        close_all()
        Fixture.set_tracks([{ index: 0, name: "Boom" }, { index: 1, name: "Lav" }])
        const panel = make_panel()
        compare(panel.implicitHeight, 124)
        header_click(panel, "tracks_header")
        compare(window_flags.tracks_expanded, true, "the header writes the window's flag")
        tryCompare(panel, "implicitHeight", 124 + 64 + 8)
        compare(part(panel, "tracks").y, 12 + 28 + 8 + 28 + 8 + 28 + 8)
    }

    function test_flags_outlive_the_panel_and_kind_changes() {
        Fixture.state.media_kind = 0
        let panel = make_panel()
        header_click(panel, "zoom_header")
        compare(window_flags.zoom_expanded, false)
        verify(!part(panel, "zoom").active)
        panel.destroy()                       // another tab, then "View" again
        wait(0)
        panel = make_panel()
        compare(part(panel, "zoom_header").item.expanded, false)
        verify(!part(panel, "zoom").active)
        Fixture.state.media_kind = 1          // a video: the Zoom header comes back closed
        compare(part(panel, "zoom_header").item.expanded, false)
        verify(!part(panel, "zoom").active)
        Fixture.state.media_kind = 2
        Fixture.state.media_kind = 0
        compare(part(panel, "zoom_header").item.expanded, false)
        window_flags.zoom_expanded = true            // a flag written elsewhere reaches the header
        compare(part(panel, "zoom_header").item.expanded, true)
        verify(part(panel, "zoom").active)
        header_click(panel, "zoom_header")
        header_click(panel, "zoom_header")
        compare(window_flags.zoom_expanded, true, "two clicks leave it open")
        verify(part(panel, "zoom").active)
    }

    function test_histogram_open_again_after_an_audio_item() {
        Fixture.state.media_kind = 0
        const panel = make_panel()
        const histogram = part(panel, "histogram")
        mouseClick(findChild(histogram.item, "header"), 100, 14)
        verify(!histogram.item.expanded)
        Fixture.state.media_kind = 1
        verify(!histogram.item.expanded, "another photo or a video keeps the group as it is")
        Fixture.state.media_kind = 2
        verify(!histogram.active)
        Fixture.state.media_kind = 0
        verify(histogram.item.expanded)
        verify(findChild(histogram.item, "chart").active)
    }

    function test_the_window_state_is_the_default() {
        const panel = createTemporaryObject(window_panel_component, test)
        compare(panel.state, LoupeWindowState)
        compare(panel.flags, LoupeWindowState, "the window keeps the flags")
        LoupeWindowState.media_kind = 2
        verify(part(panel, "tracks").active)
        header_click(panel, "tracks_header")
        compare(LoupeWindowState.tracks_expanded, false)
        verify(!part(panel, "tracks").active)
        LoupeWindowState.tracks_expanded = true
        LoupeWindowState.media_kind = 0
    }
}
