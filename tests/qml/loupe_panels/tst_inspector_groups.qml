import QtQuick
import QtTest
import Reelwarden

// The inspector's group bodies on a real LoupeWindowState. Each call in Fixture.calls carries the
// window property as the handler read it, so "| speed_index=3" shows the property was written first.
TestCase {
    id: test
    name: "InspectorGroups"
    when: windowShown
    visible: true
    width: 420
    height: 700

    Component { id: playback_component; PlaybackGroup { state: Fixture.state } }
    Component { id: waveform_component; WaveformGroup { state: Fixture.state } }
    Component { id: tracks_component; TracksGroup { state: Fixture.state } }
    Component { id: zoom_component; ZoomGroup { state: Fixture.state } }
    Component { id: histogram_component; HistogramGroup { state: Fixture.state } }
    Component { id: highlights_component; HighlightsShadowsGroup { state: Fixture.state } }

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
    function pick_speed(dropdown, index) {
        mouseClick(dropdown, 50, 16)
        tryVerify(() => dropdown.popup_open)
        mouseClick(findChild(dropdown, "list").contentItem.children[index], 40, 14)
        tryVerify(() => !dropdown.popup_open)
    }

    // Playback

    function test_playback_defaults_and_height() {
        const group = make(playback_component)
        compare(group.height, 112)
        compare(findChild(group, "speed").current_value, "1×")
        compare(findChild(group, "speed").x, 92)
        compare(findChild(group, "loop").checked, false)
        compare(findChild(group, "play_audio").checked, true)
        compare(findChild(group, "loop").y, 40)
        compare(findChild(group, "play_audio").y, 76)
        compare(findChild(group, "loop").width, 368)
    }

    function test_playback_writes_before_calling_back_data() {
        return [
            { tag: "4×", index: 3, call: "speed_changed 3 | speed_index=3", shown: "4×" },
            { tag: "½×", index: 0, call: "speed_changed 0 | speed_index=0", shown: "½×" },
            { tag: "the speed already chosen", index: 1, call: "speed_changed 1 | speed_index=1", shown: "1×" },
        ]
    }
    function test_playback_writes_before_calling_back(data) {
        const group = make(playback_component)
        const speed = findChild(group, "speed")
        pick_speed(speed, data.index)
        compare(Fixture.calls, [data.call])
        compare(speed.current_value, data.shown)
    }

    function test_playback_check_boxes() {
        const group = make(playback_component)
        mouseClick(findChild(group, "loop"), 8, 14)
        mouseClick(findChild(group, "play_audio"), 8, 14)
        mouseClick(findChild(group, "loop"), 8, 14)
        compare(Fixture.calls, ["loop_changed true | loop_enabled=true", "report_play_audio false | play_audio=false",
                                "loop_changed false | loop_enabled=false"])
        compare(findChild(group, "play_audio").checked, false)
    }

    function test_playback_follows_the_controller() {
        const group = make(playback_component)
        pick_speed(findChild(group, "speed"), 0)
        Fixture.state.speed_index = 2
        Fixture.state.loop_enabled = true
        Fixture.state.play_audio = false
        compare(findChild(group, "speed").current_value, "2×", "a pick leaves the binding in place")
        compare(findChild(group, "loop").checked, true)
        compare(findChild(group, "play_audio").checked, false)
    }

    // Waveform

    function test_waveform_scale_data() {
        return [
            { tag: "dB", db: false, segment: 1, call: "waveform_view_changed | waveform_db_scale=true waveform_zoom_index=0" },
            { tag: "Linear", db: true, segment: 0, call: "waveform_view_changed | waveform_db_scale=false waveform_zoom_index=0" },
            { tag: "Linear again", db: false, segment: 0, call: "waveform_view_changed | waveform_db_scale=false waveform_zoom_index=0" },
            { tag: "dB again", db: true, segment: 1, call: "waveform_view_changed | waveform_db_scale=true waveform_zoom_index=0" },
        ]
    }
    function test_waveform_scale(data) {
        Fixture.state.waveform_db_scale = data.db
        const group = make(waveform_component)
        const scale = findChild(group, "scale")
        compare(scale.current_index, data.db ? 1 : 0, "shown at creation")
        compare(Fixture.calls, [], "nothing called while made")
        mouseClick(findChild(scale, "segment " + data.segment), 20, 14)
        compare(Fixture.calls, [data.call])
        compare(scale.current_index, data.segment)
    }

    function test_waveform_zoom() {
        const group = make(waveform_component)
        compare(group.height, 32 + 12 + 36 + 8)
        const zoom = findChild(group, "zoom")
        compare(zoom.x, 92)
        compare(zoom.width, 264)
        mouseClick(zoom, 5, 10)
        compare(Fixture.calls, [], "the stop already shown")
        mouseClick(zoom, zoom.width / 3, 10)
        compare(Fixture.calls, ["waveform_view_changed | waveform_db_scale=false waveform_zoom_index=1"])
        Fixture.state.waveform_zoom_index = 3
        compare(zoom.current_index, 3, "the controller's index still reaches the control")
    }

    // Tracks

    function children_with(group, property) {
        let list = []
        for (let i = 0; i < group.children.length; ++i)
            if (group.children[i][property] !== undefined) list.push(group.children[i])
        return list
    }
    function track_rows(group) { return children_with(group, "show_and_play") }

    function test_tracks_height_data() {
        return [ { tag: "none", count: 0, height: 8 }, { tag: "two", count: 2, height: 64 }, { tag: "three", count: 3, height: 94 } ]
    }
    function test_tracks_height(data) {
        let tracks = []
        for (let i = 0; i < data.count; ++i) tracks.push({ index: i, name: "Track " + (i + 1) })
        Fixture.set_tracks(tracks)
        const group = make(tracks_component)
        compare(group.height, data.height)
        compare(track_rows(group).length, data.count)
    }

    function test_tracks_list_every_track_and_send_the_record() {
        // Records whose index is not their position: the row reports the record's index.
        Fixture.set_tracks([{ index: 4, name: "Boom", show_and_play: true, muted: true },
                            { index: 7, name: "", show_and_play: false, solo: true }])
        const group = make(tracks_component)
        const list = track_rows(group)
        compare(list.length, 2, "an unticked track keeps its row")
        const first = list[0], second = list[1]
        compare(first.x, 8)
        compare(second.y, 30)
        compare(findChild(first, "number").text, "5")
        compare(findChild(first, "name").text, "Boom")
        compare(findChild(first, "name").width, 258)
        compare(findChild(first, "mute").x, 316)
        compare(findChild(first, "solo").x, 346)
        compare(findChild(first, "mute").checked, true)
        compare(findChild(second, "solo").checked, true)
        compare(findChild(second, "show_and_play").Accessible.name, "Show and play ")
        compare(findChild(second, "mute").Accessible.name, "Mute ")
        compare(findChild(second, "solo").Accessible.name, "Solo ")
        compare(findChild(first, "show_and_play").Accessible.name, "Show and play Boom")
        mouseClick(findChild(first, "show_and_play"), 8, 3)
        mouseClick(findChild(second, "show_and_play"), 8, 13)
        mouseClick(findChild(first, "mute"), 11, 10)
        mouseClick(findChild(second, "solo"), 11, 10)
        compare(Fixture.calls, ["track_option_changed 4 false", "track_option_changed 7 true",
                                "track_mute_toggled 4", "track_solo_toggled 7"])
        compare(findChild(first, "mute").checked, true, "a click changes nothing by itself")
        compare(findChild(second, "show_and_play").Accessible.checked, false)
        Fixture.set_tracks([{ index: 4, name: "Boom", show_and_play: false },
                            { index: 7, name: "", show_and_play: true, solo: true }])
        compare(findChild(first, "mute").checked, false, "the controller's list shows")
        compare(findChild(second, "show_and_play").Accessible.checked, true)
    }

    // Tab walks each track's three switches in turn; Space or Enter on one reports as its click does.
    function test_tracks_are_worked_by_keys() {
        Fixture.set_tracks([{ index: 4, name: "Boom", show_and_play: true }, { index: 7, name: "Lav" }])
        const group = make(tracks_component)
        const first = track_rows(group)[0]
        findChild(first, "show_and_play").forceActiveFocus(Qt.TabFocusReason)
        const reached = []
        for (const key of [Qt.Key_Space, Qt.Key_Return, Qt.Key_Enter]) {
            reached.push(test.Window.activeFocusItem.objectName)
            keyClick(key)
            keyClick(Qt.Key_Tab)
        }
        compare(reached, ["show_and_play", "mute", "solo"])
        verify(findChild(track_rows(group)[1], "show_and_play").activeFocus, "then the next track's first switch")
        compare(Fixture.calls, ["track_option_changed 4 false", "track_mute_toggled 4", "track_solo_toggled 4"])
    }

    function test_track_colours_follow_the_theme_data() {
        return [ { tag: "light", scheme: 2, number: "#5F5F64", mute: "#C62828", solo: "#1A7F37" },
                 { tag: "dark", scheme: 1, number: "#B5B5BA", mute: "#FF6B5E", solo: "#3FB950" } ]
    }
    function test_track_colours_follow_the_theme(data) {
        Fixture.set_tracks([{ index: 0, name: "Mix", muted: true, solo: true }])
        const group = make(tracks_component)
        StylePalette.set_color_scheme(data.scheme)
        const row = track_rows(group)[0]
        verify(Qt.colorEqual(findChild(row, "number").color, data.number))
        verify(Qt.colorEqual(findChild(row, "mute").color, data.mute))
        verify(Qt.colorEqual(findChild(row, "solo").color, data.solo))
    }

    // Highlights and shadows

    function radio_rows(group) { return children_with(group, "checked") }

    function test_highlights_rows_and_modes_data() {
        return [ { tag: "off", mode: 0, checked: [true, false, false] }, { tag: "highlights", mode: 1, checked: [false, true, false] },
                 { tag: "shadows", mode: 2, checked: [false, false, true] }, { tag: "mode 5", mode: 5, checked: [false, false, false] } ]
    }
    function test_highlights_rows_and_modes(data) {
        Fixture.state.clipping_mode = data.mode
        const group = make(highlights_component)
        const list = radio_rows(group)
        compare(group.height, 100)
        compare(list.map(row => row.y), [0, 36, 72])
        compare(list.map(row => row.x), [8, 8, 8])
        compare(list.map(row => row.width), [368, 368, 368])
        compare(list.map(row => row.text), ["Off", "Show blown highlights", "Show lost shadow detail"])
        compare(list.map(row => row.checked), data.checked)
    }

    function test_highlights_write_the_mode_first() {
        const group = make(highlights_component)
        const list = radio_rows(group)
        mouseClick(list[2], 10, 14)
        mouseClick(list[2], 10, 14)
        mouseClick(list[0], 10, 14)
        compare(Fixture.calls, ["report_clipping_overlay 2 | clipping_mode=2", "report_clipping_overlay 2 | clipping_mode=2",
                                "report_clipping_overlay 0 | clipping_mode=0"])
        compare(list.map(row => row.checked), [true, false, false])
        Fixture.state.clipping_mode = 1
        compare(list.map(row => row.checked), [false, true, false], "a mode set elsewhere shows")
    }
}
