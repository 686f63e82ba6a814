import QtQuick
import QtTest
import Reelwarden

LoupeTestCase {
    name: "PlayerControls"

    function init() {
        make_loupe()
        LoupeWindowState.media_kind = 1
        tryVerify(() => loaded("player_controls") !== null)
        tryCompare(control("controls_row"), "width", 1059 - 32, 5000, "the bar is laid out")
    }
    function bar() { return loaded("player_controls") }
    function control(name) { return findChild(bar(), name) }
    // Focus on a text field first, so that giving the keys back shows.
    function focus_elsewhere() {
        const field = createTemporaryQmlObject("import QtQuick; TextInput { width: 80; height: 20 }", loupe.contentItem)
        field.forceActiveFocus()
        verify(!loupe.key_target.activeFocus)
    }

    // Each control writes its property before its callback runs (the handler sees the new value), and
    // all but the time display and the volume give the keys back.
    function test_controls_data() {
        return [
            { tag: "time display", name: "time_display", x: 100, y: 20,
              calls: ["report_timecode_display true"], keys_back: false },
            { tag: "start", name: "start", x: 14, y: 14, calls: ["seek_to_start"], keys_back: true },
            { tag: "play", name: "play_pause", x: 20, y: 20, calls: ["play_state_changed false"], keys_back: true },
            { tag: "next file", name: "next_file", x: 14, y: 14, calls: ["next_file"], keys_back: true },
            { tag: "loop", name: "loop", x: 14, y: 14, calls: ["loop_changed true true"], keys_back: true },
            { tag: "audio", name: "audio", x: 14, y: 14, calls: ["report_play_audio false false"], keys_back: true },
            { tag: "volume", name: "volume", x: 55, y: 8, calls: ["report_volume 0.500 0.500"], keys_back: false },
        ]
    }
    function test_controls(data) {
        focus_elsewhere()
        mouseClick(control(data.name), data.x, data.y)
        compare(calls(), data.calls)
        compare(loupe.key_target.activeFocus, data.keys_back)
    }

    // Tab walks the whole bar in reading order.
    function test_tab_reaches_every_control() {
        control("position_slider").forceActiveFocus(Qt.TabFocusReason)
        const reached = ["position_slider"]
        for (let i = 0; i < 8; ++i) {
            keyClick(Qt.Key_Tab)
            reached.push(loupe.activeFocusItem.objectName)
        }
        compare(reached, ["position_slider", "time_display", "start", "play_pause", "next_file", "speed", "loop",
                          "audio", "volume"])
    }

    // Each control is worked from the keyboard as by the pointer; the sliders' keys with a modifier are
    // the loupe's.
    function test_keys_work_the_controls_data() {
        return [
            { tag: "time display: Space", name: "time_display", key: Qt.Key_Space, calls: ["report_timecode_display true"] },
            { tag: "time display: Return", name: "time_display", key: Qt.Key_Return, calls: ["report_timecode_display true"] },
            { tag: "play: Space", name: "play_pause", key: Qt.Key_Space, calls: ["play_state_changed false"] },
            { tag: "position: Right", name: "position_slider", key: Qt.Key_Right, calls: ["seek_to_fraction 0.510"] },
            { tag: "position: Page Down", name: "position_slider", key: Qt.Key_PageDown, calls: ["seek_to_fraction 0.400"] },
            { tag: "position: End", name: "position_slider", key: Qt.Key_End, calls: ["seek_to_fraction 1.000"] },
            { tag: "position: Shift+Left is the loupe's", name: "position_slider", key: Qt.Key_Left,
              modifiers: Qt.ShiftModifier, calls: ["key_pressed left false true"] },
            { tag: "volume: Left", name: "volume", key: Qt.Key_Left, calls: ["report_volume 0.750 0.750"] },
            { tag: "volume: Home", name: "volume", key: Qt.Key_Home, calls: ["report_volume 0.000 0.000"] },
        ]
    }
    function test_keys_work_the_controls(data) {
        LoupeWindowState.position = 0.5
        const item = control(data.name)
        item.forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key, data.modifiers ?? Qt.NoModifier)
        // A held Shift reaches the loupe as a key of its own.
        compare(calls().filter(call => call !== "key_pressed " + Qt.Key_Shift + " false true"), data.calls)
        verify(item.activeFocus, "a control worked by keys keeps them")
    }

    // Assistive technology's press on the time display switches it as a click does.
    function test_the_time_display_takes_a_press() {
        const display = control("time_display")
        compare(display.Accessible.role, Accessible.Button)
        display.Accessible.pressAction()
        compare(calls(), ["report_timecode_display true"])
        compare(LoupeWindowState.timecode_display, true)
    }

    function test_play_leaves_is_playing_to_the_player() {
        mouseClick(control("play_pause"), 20, 20)
        verify(!LoupeWindowState.is_playing)
        compare(control("play_pause").Accessible.name, "Play")
        LoupeWindowState.is_playing = true
        compare(control("play_pause").Accessible.name, "Pause")
    }

    function test_audio_button_words() {
        compare(control("audio").label, "Mute")
        compare(control("audio").icon, "speaker")
        mouseClick(control("audio"), 14, 14)
        compare(control("audio").label, "Play audio")
        compare(control("audio").icon, "speaker-off")
    }

    // The position slider asks for a seek; the knob stays until the player reports the position.
    function test_position_slider_never_writes_position() {
        focus_elsewhere()
        const slider = control("position_slider")
        LoupeWindowState.position = 0.2
        compare(slider.width, 1027)
        mousePress(slider, 200, 8)
        mouseMove(slider, 700, 8)
        mouseMove(slider, slider.width + 50, 8)
        mouseRelease(slider, slider.width + 50, 8)
        compare(calls(), ["seek_to_fraction " + (200 / 1027).toFixed(3), "seek_to_fraction " + (700 / 1027).toFixed(3),
                          "seek_to_fraction 1.000"])
        compare(LoupeWindowState.position, 0.2)
        verify(loupe.key_target.activeFocus)
    }

    function test_speed_is_stored_before_it_is_reported() {
        focus_elsewhere()
        const speed = control("speed")
        compare(speed.model, ["½×", "1×", "2×", "4×"])
        speed.selected(3)
        compare(LoupeWindowState.speed_index, 3)
        compare(calls(), ["speed_changed 3 3"])
        verify(loupe.key_target.activeFocus)
        compare(speed.current_index, 3)
    }

    // A pick through the list leaves the drop-down bound: the controller's speed key still shows.
    function test_speed_follows_the_controller() {
        const speed = control("speed")
        mouseClick(speed, 40, 16)
        tryVerify(() => speed.popup_open)
        mouseClick(findChild(speed, "list").contentItem.children[2], 40, 14)
        tryVerify(() => !speed.popup_open)
        compare(calls(), ["speed_changed 2 2"])
        for (const index of [3, 0, 1]) {
            LoupeWindowState.speed_index = index
            compare(speed.current_value, ["½×", "1×", "2×", "4×"][index])
        }
    }

    function test_bar_geometry() {
        compare(bar().height, 84)
        compare(bar().minimum_width, 702)
        compare(control("time_display").width, 220)
        compare(control("controls_row").y, 24)
        compare(control("transport").width, 120)
        LoupeWindowState.time_text = "01:00:02:13"
        const text = control("time_text")
        compare(text.width, text.implicitWidth)
        // The transport group stays centred between the time display and the speed drop-down.
        const transport = control("transport")
        const left_gap = transport.x - (control("time_display").x + 220)
        const right_gap = control("speed").x - (transport.x + 120)
        fuzzyCompare(left_gap, right_gap, 1)
    }

    function test_a_photo_drops_the_bar_and_a_clip_brings_it_back() {
        LoupeWindowState.volume = 0.3
        LoupeWindowState.media_kind = 0
        verify(!part("player_controls").active)
        LoupeWindowState.media_kind = 2
        tryVerify(() => loaded("player_controls") !== null)
        compare(control("volume").value, 0.3)
    }
}
