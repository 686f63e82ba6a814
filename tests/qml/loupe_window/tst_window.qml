import QtQuick
import QtTest
import Reelwarden

LoupeTestCase {
    name: "LoupeWindow"

    function init() { make_loupe() }

    function test_information_line_data() {
        return [
            { tag: "a photo with its full size", kind: 0, frame: [1500, 1000], image: [6000, 4000], index: 11, count: 240,
              info: "", text: "6000 × 4000 · 17% · 12 of 240" },
            { tag: "no full size takes the frame's", kind: 0, frame: [1500, 1000], image: [0, 0], index: 0, count: 1,
              info: "", text: "1500 × 1000 · 68% · 1 of 1" },
            { tag: "no items: no position", kind: 0, frame: [1500, 1000], image: [6000, 4000], index: 0, count: 0,
              info: "", text: "6000 × 4000 · 17%" },
            { tag: "no picture yet", kind: 0, frame: [0, 0], image: [6000, 4000], index: 4, count: 9,
              info: "", text: "5 of 9" },
            { tag: "a clip without a description", kind: 1, frame: [1920, 1080], image: [0, 0], index: 2, count: 9,
              info: "", text: "3 of 9" },
            { tag: "a clip", kind: 1, frame: [1920, 1080], image: [0, 0], index: 2, count: 9,
              info: "4K · 25 fps", text: "4K · 25 fps · 3 of 9" },
            { tag: "a recording without items", kind: 2, frame: [0, 0], image: [0, 0], index: 0, count: 0,
              info: "48 kHz", text: "48 kHz" },
        ]
    }
    function test_information_line(data) {
        show_photo(data.frame[0], data.frame[1], data.image[0], data.image[1])
        LoupeWindowState.media_kind = data.kind
        LoupeWindowState.clip_info = data.info
        LoupeWindowState.item_count = data.count
        LoupeWindowState.current_index = data.index
        compare(part("info_line").text, data.text)
        compare(loupe.info_text, data.text)
    }

    function test_title_is_the_file_name() {
        LoupeWindowState.file_name = "A001_C002.MOV"
        compare(loupe.title, "A001_C002.MOV")
        compare(part("title").text, "A001_C002.MOV")
    }

    // The picture's aspect from the frame's size, else the picture's own, else 3:2 — never NaN.
    function test_picture_aspect_data() {
        return [
            { tag: "landscape frame", frame: [1500, 1000], picture: [1500, 1000], aspect: 1.5 },
            { tag: "portrait frame", frame: [1000, 1500], picture: [1000, 1500], aspect: 1000 / 1500 },
            { tag: "no frame size: the picture's", frame: [0, 0], picture: [400, 100], aspect: 4 },
            { tag: "nothing known", frame: [0, 0], picture: [0, 0], aspect: 1.5 },
        ]
    }
    function test_picture_aspect(data) {
        LoupeWindowState.frame_width = data.frame[0]
        LoupeWindowState.frame_height = data.frame[1]
        LoupeWindowState.picture = data.picture[0] > 0 ? Fixture.image(data.picture[0], data.picture[1], "red")
                                                       : Fixture.no_image()
        fuzzyCompare(loupe.picture_aspect, data.aspect, 1e-9)
        verify(!Number.isNaN(part("picture_area").fitted_picture_width))
    }

    // Which of the conditional parts exist for what is shown.
    function test_conditional_parts_data() {
        return [
            { tag: "photo", kind: 0, zoom: false, picture: true, types: "JPG", clipping: 0, tab: 0,
              active: ["file_type_badge", "zoom_badge", "info_panel"] },
            { tag: "photo zoomed", kind: 0, zoom: true, picture: true, types: "JPG", clipping: 0, tab: 0,
              active: ["zoom_view", "file_type_badge", "zoom_badge", "info_panel"] },
            { tag: "photo clipping", kind: 0, zoom: false, picture: true, types: "", clipping: 1, tab: 1,
              active: ["clipping_overlay", "zoom_badge", "sidecar_editor"] },
            { tag: "photo clipping zoomed", kind: 0, zoom: true, picture: true, types: "", clipping: 2, tab: 2,
              active: ["zoom_view", "zoom_badge", "inspector_panel"] },
            { tag: "zoomed without a pixel width", kind: 0, zoom: true, picture: false, types: "", clipping: 0, tab: 0,
              active: ["zoom_badge", "info_panel"] },
            { tag: "video without a frame", kind: 1, zoom: false, picture: false, types: "MOV", clipping: 0, tab: 0,
              active: ["video_placeholder", "file_type_badge", "player_controls", "info_panel"] },
            { tag: "video", kind: 1, zoom: false, picture: true, types: "MOV", clipping: 0, tab: 0,
              active: ["file_type_badge", "zoom_badge", "player_controls", "info_panel"] },
            { tag: "recording, zoom and clipping asked", kind: 2, zoom: true, picture: false, types: "WAV", clipping: 1, tab: 0,
              active: ["audio_view", "player_controls", "info_panel"] },
            // An item that cannot get a picture says why, with its kind's pictogram.
            { tag: "photo that cannot be decoded", kind: 0, zoom: false, picture: false, types: "JPG", clipping: 0, tab: 0,
              note: "Can't show this photo: cannot decode image: Not a JPEG file",
              active: ["picture_note", "file_type_badge", "info_panel"] },
            { tag: "clip that cannot be played", kind: 1, zoom: false, picture: false, types: "MOV", clipping: 0, tab: 0,
              note: "Can't play this clip: Invalid data found when processing input",
              active: ["picture_note", "file_type_badge", "player_controls", "info_panel"] },
            { tag: "a note with a picture shown", kind: 0, zoom: false, picture: true, types: "JPG", clipping: 0, tab: 0,
              note: "Can't show this photo: a stale reason",
              active: ["file_type_badge", "zoom_badge", "info_panel"] },
            { tag: "a recording's note", kind: 2, zoom: false, picture: false, types: "WAV", clipping: 0, tab: 0,
              note: "Can't play this clip: gone", active: ["audio_view", "player_controls", "info_panel"] },
        ]
    }
    function test_conditional_parts(data) {
        if (data.picture) show_photo(1500, 1000, 0, 0)
        LoupeWindowState.media_kind = data.kind
        LoupeWindowState.zoom_enabled = data.zoom
        LoupeWindowState.file_types = data.types
        LoupeWindowState.clipping_mode = data.clipping
        LoupeWindowState.picture_note = data.note !== undefined ? data.note : ""
        LoupeWindowState.select_side_tab(data.tab)
        const parts = ["clipping_overlay", "zoom_view", "video_placeholder", "audio_view", "file_type_badge",
                       "zoom_badge", "player_controls", "info_panel", "sidecar_editor", "inspector_panel", "picture_note"]
        const active = parts.filter(name => part(name).active)
        compare(active.sort(), data.active.slice().sort())
        compare(part("fitted_picture").visible, !(data.zoom && data.kind !== 2))
        if (part("picture_note").active) {
            const text = findChild(part("picture_note").item, "picture_note_text")
            compare(text.text, data.note)
            verify(!text.truncated)
        }
        LoupeWindowState.picture_note = ""
    }

    function test_previous_and_next_data() {
        return [
            { tag: "first", index: 0, count: 3, previous: false, next: true },
            { tag: "middle", index: 1, count: 3, previous: true, next: true },
            { tag: "last", index: 2, count: 3, previous: true, next: false },
            { tag: "no items", index: 0, count: 0, previous: false, next: false },
        ]
    }
    function test_previous_and_next(data) {
        LoupeWindowState.item_count = data.count
        LoupeWindowState.current_index = data.index
        compare(part("previous").enabled, data.previous)
        compare(part("next").enabled, data.next)
        Fixture.clear()
        mouseClick(part("previous"))
        mouseClick(part("next"))
        const expected = []
        if (data.previous) expected.push("open_item " + (data.index - 1))
        if (data.next) expected.push("open_item " + (data.index + 1))
        compare(calls(), expected)
    }

    // A click on Previous or Next takes the keys away from a text field and gives them to the loupe.
    function test_navigation_gives_the_keys_back() {
        LoupeWindowState.item_count = 3
        LoupeWindowState.current_index = 1
        LoupeWindowState.select_side_tab(0)
        const field = createTemporaryQmlObject("import QtQuick; TextInput { width: 50; height: 20 }", loupe.contentItem)
        field.forceActiveFocus()
        verify(!loupe.key_target.activeFocus)
        Fixture.clear()
        mouseClick(part("next"))
        verify(loupe.key_target.activeFocus)
        compare(calls(), ["open_item 2"])
    }

    // A control that goes while it has the keyboard hands it to the picture, so that the loupe's keys
    // keep working: Next on the last item, a button hidden, the transport bar gone with its clip.
    function test_a_control_lost_with_the_keyboard_hands_it_to_the_picture_data() {
        return [{ tag: "Next disabled on the last item", clip: false, holder: "next",
                  lose: () => { LoupeWindowState.current_index = 2 } },
                { tag: "Previous hidden", clip: false, holder: "previous",
                  lose: () => { part("previous").visible = false } },
                { tag: "Start gone with the clip", clip: true, holder: "start",
                  lose: () => { LoupeWindowState.media_kind = 0 } }]
    }
    function test_a_control_lost_with_the_keyboard_hands_it_to_the_picture(data) {
        LoupeWindowState.item_count = 3
        LoupeWindowState.current_index = 1
        if (data.clip) {
            LoupeWindowState.media_kind = 1
            tryVerify(() => loaded("player_controls") !== null)
        }
        const holder = data.clip ? findChild(loaded("player_controls"), data.holder) : part(data.holder)
        holder.forceActiveFocus(Qt.TabFocusReason)
        verify(holder.activeFocus)
        data.lose()
        tryVerify(() => loupe.key_target.activeFocus, 1000, "the picture has the keyboard")
        Fixture.clear()
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Escape)
        compare(calls(), ["key_pressed left false false", "key_pressed escape false false"])
    }

    // Each showing starts with the keyboard on the picture, whatever had it before.
    function test_the_loupe_opens_on_its_picture() {
        part("next").forceActiveFocus(Qt.TabFocusReason)
        loupe.visible = false
        loupe.visible = true
        loupe.requestActivate()
        tryVerify(() => loupe.key_target.activeFocus)
        compare(loupe.key_target.Accessible.role, Accessible.Graphic)
        verify(loupe.key_target.activeFocusOnTab)
    }

    function test_side_tabs_select_and_report() {
        mouseClick(part("side_tab_1"))
        compare(LoupeWindowState.side_tab, 1)
        compare(calls(), ["report_side_tab 1 1"])
        verify(part("side_tab_1").selected)
        verify(!part("side_tab_0").selected)
        verify(!part("info_panel").active)
        mouseClick(part("side_tab_0"))
        verify(part("info_panel").active)
        compare(calls(), ["report_side_tab 1 1", "report_side_tab 0 0"])
    }

    // The Metadata and View tabs' panels work on this window's state and its expanded flags.
    function test_side_panels_read_the_windows_state() {
        LoupeWindowState.media_kind = 1
        LoupeWindowState.unsaved_count = 2
        LoupeWindowState.select_side_tab(1)
        tryVerify(() => loaded("sidecar_editor") !== null)
        verify(loaded("sidecar_editor").state === LoupeWindowState)
        compare(loaded("sidecar_editor").unsaved, 2)
        LoupeWindowState.select_side_tab(2)
        tryVerify(() => loaded("inspector_panel") !== null)
        const inspector = loaded("inspector_panel")
        verify(inspector.state === LoupeWindowState && inspector.flags === LoupeWindowState)
        verify(findChild(inspector, "playback_header").active, "a clip's Playback group")
        LoupeWindowState.playback_expanded = false
        verify(!inspector.open("playback_expanded"))
    }

    function test_info_panel_shows_groups_and_lines() {
        Fixture.set_info([{ title: "Camera", rows: [{ label: "Make", value: "Acme" }, { label: "Lens", value: "35 mm" }] },
                          { title: "File", rows: [] }])
        const panel = loaded("info_panel")
        verify(panel)
        tryVerify(() => findChild(panel, "info_value") !== null)
        compare(all_named(panel, "group_title").map(title => title.text), ["Camera", "File"])
        compare(all_named(panel, "info_label").map(label => label.text), ["Make:", "Lens:"])
        compare(all_named(panel, "info_value").map(value => value.text), ["Acme", "35 mm"])
        compare(findChild(panel, "info_label").width, 130)
    }
}
