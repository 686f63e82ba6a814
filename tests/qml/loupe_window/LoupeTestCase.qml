import QtQuick
import QtTest
import Reelwarden

// The loupe window's tests share this: a real LoupeWindow of 1460 × 963 (a picture area of 1059 × 712
// for a photo) over a state put back to its start values, with every callback recorded.
TestCase {
    id: test
    when: windowShown
    property var loupe: null

    Component {
        id: window_component
        LoupeTestWindow {}
    }

    function reset_state() {
        const s = LoupeWindowState
        s.current_index = 0; s.item_count = 0; s.file_name = ""; s.file_types = ""; s.media_kind = 0
        s.clip_info = ""; s.image_width = 0; s.image_height = 0; s.frame_width = 0; s.frame_height = 0
        s.picture = Fixture.no_image(); s.zoom_picture = Fixture.no_image(); s.clipping_overlay = Fixture.no_image()
        s.zoom_enabled = false; s.zoom_index = 3; s.lock_scrolling = false; s.zoom_centre_x = 0.5; s.zoom_centre_y = 0.5
        s.clipping_mode = 0; s.is_playing = false; s.position = 0; s.time_text = ""; s.speed_index = 1
        s.loop_enabled = false; s.play_audio = true; s.volume = 0.8; s.timecode_display = false
        s.waveform_view_start = 0; s.waveform_view_span = 1; s.waveform_path_width = 1000; s.waveform_aspect = 10
        s.side_tab = 0; s.list_mode = false; s.unsaved_count = 0; s.playback_expanded = true
        s.sidecar_read_only = false; s.can_paste = false
        Fixture.set_strip([]); Fixture.set_tracks([]); Fixture.set_ticks([]); Fixture.set_info([]); Fixture.set_fields([])
    }
    // A fresh window over the reset state, laid out, holding the keyboard and recording from here on.
    function make_loupe() {
        reset_state()
        Fixture.record()
        Fixture.key_answer = false
        loupe = createTemporaryObject(window_component, test)
        verify(loupe)
        tryVerify(() => loupe.width === 1460 && part("picture_area").width === 1059)
        // The scroll around the content takes a second layout pass, and the keyboard comes with the
        // window's focus, which may follow it.
        waitForRendering(loupe.contentItem)
        tryVerify(() => loupe.key_target.activeFocus)
        Fixture.clear()
        return loupe
    }
    function part(name) { return findChild(loupe.contentItem, name) }
    function loaded(name) { return part(name).item }
    // A photo of that picture size with that size from its metadata.
    function show_photo(frame_width, frame_height, image_width, image_height) {
        const s = LoupeWindowState
        s.media_kind = 0
        s.frame_width = frame_width; s.frame_height = frame_height
        s.image_width = image_width; s.image_height = image_height
        s.picture = Fixture.image(frame_width, frame_height, "#c03030")
    }
    function calls() { return Fixture.calls }
    // Every item under `item` whose objectName is `name`, in tree order.
    function all_named(item, name) {
        const found = []
        const walk = parent => {
            for (let i = 0; i < parent.children.length; ++i) {
                const child = parent.children[i]
                if (child.objectName === name) found.push(child)
                walk(child)
            }
        }
        walk(item)
        return found
    }
    // Another loupe window of the same size, beside the shared one.
    function make_second_window() {
        const window = createTemporaryObject(window_component, test)
        verify(window)
        return window
    }
}
