import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "MediaCell"
    when: windowShown
    visible: true
    width: 600
    height: 400

    property var events: []

    Component {
        id: cell_component
        MediaCell {
            x: 20
            y: 20
            width: 160
            onClicked: (index, range, toggle) => test.events.push(`clicked ${index} ${range} ${toggle}`)
            onLoupe_clicked: index => test.events.push("loupe_clicked " + index)
            onInfo_clicked: index => test.events.push("info_clicked " + index)
            onColor_label_clicked: index => test.events.push("color_label_clicked " + index)
            onRating_changed: (index, stars) => test.events.push(`rating_changed ${index} ${stars}`)
        }
    }
    Component {
        id: waveform_component
        MediaWaveform {}
    }
    Component {
        id: seek_component
        CellSeekBar {}
    }

    function make_cell(fields) {
        const cell = createTemporaryObject(cell_component, test, { item: Fixture.cell(fields) })
        verify(cell)
        return cell
    }
    function part(cell, name) { return findChild(cell, name) }
    function exists(cell, name) { return part(cell, name).active }
    function hover(cell) { mouseMove(cell, 80, 60) }
    function leave() { mouseMove(test, 590, 390) }

    function init() {
        leave()
        StylePalette.set_color_scheme(2)
        CellPlaybackState.playing_index = -1
        CellPlaybackState.playing = false
        CellPlaybackState.position = 0
        CellPlaybackState.position_text = ""
        CellPlaybackState.has_frame = false
        Fixture.record()
        Fixture.clear()
        events = []
    }

    // Assistive technology reads a cell as a list item by its file name, with its marks and selection.
    function test_reads_as_a_list_item_data() {
        return [{ tag: "unmarked", fields: { name: "A001_C002.MOV", line1: "Day 1" },
                  description: "No rating, no color label", selected: false },
                { tag: "one star, red, selected", fields: { name: "IMG_0001.JPG", rating: 1, color_label: 1, selected: true },
                  description: "1 star, Red label", selected: true },
                { tag: "five stars, purple", fields: { name: "b.wav", rating: 5, color_label: 5 },
                  description: "5 stars, Purple label", selected: false }]
    }
    function test_reads_as_a_list_item(data) {
        const cell = make_cell(data.fields)
        compare(cell.Accessible.role, Accessible.ListItem)
        compare(cell.Accessible.name, data.fields.name, "its file name, whatever its lines show")
        compare(cell.Accessible.description, data.description)
        verify(cell.Accessible.selectable)
        compare(cell.Accessible.selected, data.selected)
    }

    function test_picture_rect_data() {
        return [{ tag: "6000 x 4000 photo", fields: { kind: 0, thumbnail: [6000, 4000] }, rect: [8, 32, 144, 96] },
                { tag: "portrait", fields: { kind: 0, thumbnail: [4000, 6000] }, rect: [32, 8, 96, 144] },
                { tag: "video without thumbnail", fields: { kind: 1 }, rect: [8, 39.5, 144, 81] },
                { tag: "audio without thumbnail", fields: { kind: 2 }, rect: [8, 39.5, 144, 81] },
                { tag: "photo without thumbnail", fields: { kind: 0 }, rect: [8, 32, 144, 96] },
                { tag: "thumbnail without height", fields: { kind: 1, thumbnail: [100, 0] }, rect: [8, 39.5, 144, 81] }]
    }
    function test_picture_rect(data) {
        const cell = make_cell(data.fields)
        compare([cell.picture_x, cell.picture_y, cell.picture_width, cell.picture_height], data.rect)
        compare(cell.height, 230)
        compare(part(cell, "caption").y, 160)
        compare(part(cell, "bottom_row").y, 212)
        compare(exists(cell, "CellPicture"), data.fields.thumbnail !== undefined)
        compare(exists(cell, "MediaPlaceholder"), data.fields.thumbnail === undefined)
        if (exists(cell, "CellPicture")) {
            const picture = part(cell, "CellPicture").item
            compare([picture.x, picture.y, picture.width, picture.height], data.rect)
        }
    }

    // Which conditional parts exist. playing: the cell's index is the inline one; playing_state: the
    // player runs (not paused); frame: the player has delivered a frame.
    function test_parts_data() {
        const video = { index: 4, kind: 1, thumbnail: [1920, 1080], duration: "00:01:05", extension: "MP4" }
        const photo = { index: 4, kind: 0, thumbnail: [6000, 4000], extension: "ARW+JPG" }
        return [
            { tag: "photo", fields: photo, parts: ["CellPicture", "ExtensionBadge"] },
            { tag: "photo hovered", fields: photo, hovered: true, parts: ["CellPicture", "CellHoverActions"] },
            { tag: "photo without thumbnail", fields: { kind: 0 }, parts: ["MediaPlaceholder", "ExtensionBadge"] },
            { tag: "video", fields: video, parts: ["CellPicture", "ExtensionBadge", "DurationBadge"] },
            { tag: "video without duration", fields: { index: 4, kind: 1, thumbnail: [16, 9] },
              parts: ["CellPicture", "ExtensionBadge"] },
            { tag: "video hovered", fields: video, hovered: true,
              parts: ["CellPicture", "CellHoverActions", "CellSeekBar"], play_button: "Play" },
            { tag: "video playing", fields: video, playing: true,
              parts: ["CellPicture", "ExtensionBadge", "DurationBadge", "CellSeekBar"] },
            { tag: "video playing hovered", fields: video, playing: true, running: true, hovered: true,
              parts: ["CellPicture", "DurationBadge", "CellHoverActions", "CellSeekBar"], play_button: "Pause" },
            { tag: "video paused hovered", fields: video, playing: true, running: false, hovered: true,
              parts: ["CellPicture", "DurationBadge", "CellHoverActions", "CellSeekBar"], play_button: "Play" },
            { tag: "video without thumbnail, playing with a frame", fields: { index: 4, kind: 1 }, playing: true,
              frame: true, parts: ["CellPicture", "ExtensionBadge", "CellSeekBar"] },
            { tag: "video without thumbnail, playing before the first frame", fields: { index: 4, kind: 1 },
              playing: true, parts: ["MediaPlaceholder", "ExtensionBadge", "CellSeekBar"] },
            { tag: "video without thumbnail, another plays with a frame", fields: { index: 3, kind: 1 },
              playing: true, frame: true, parts: ["MediaPlaceholder", "ExtensionBadge"] },
            { tag: "audio whose index plays", fields: { index: 4, kind: 2, duration: "00:00:09" }, playing: true,
              frame: true, hovered: true, parts: ["MediaPlaceholder", "CellHoverActions"], play_button: "" },
            { tag: "circled", fields: { index: 4, kind: 0, circled: true }, parts: ["MediaPlaceholder", "ExtensionBadge",
              "CircledBadge"] },
            { tag: "circled, selected, hovered", fields: { index: 4, kind: 0, circled: true, selected: true },
              hovered: true, parts: ["MediaPlaceholder", "CellHoverActions", "SelectionFrame"] },
            { tag: "selected", fields: { index: 4, kind: 1, selected: true, thumbnail: [16, 9] },
              parts: ["CellPicture", "ExtensionBadge", "SelectionFrame"] }
        ]
    }
    function test_parts(data) {
        CellPlaybackState.playing_index = data.playing ? 4 : -1
        CellPlaybackState.playing = data.running === true
        CellPlaybackState.has_frame = data.frame === true
        if (data.frame) CellPlaybackState.frame = Fixture.image(320, 180, "#336699")
        const cell = make_cell(data.fields)
        if (data.hovered) hover(cell)
        const all = ["CellPicture", "MediaPlaceholder", "ExtensionBadge", "DurationBadge", "CircledBadge",
                     "CellHoverActions", "CellSeekBar", "SelectionFrame"]
        compare(all.filter(name => exists(cell, name)), data.parts)
        if (data.play_button !== undefined) {
            const button = part(cell, "CellPlayButton")
            compare(button.active, data.play_button !== "")
            if (button.active) compare(button.item.label, data.play_button)
        }
        if (data.frame && exists(cell, "CellPicture"))
            compare(part(cell, "CellPicture").item.implicitWidth, data.fields.index === 4 ? 320 : 1920,
                    "the frame shows only in the cell that plays")
    }

    function test_thumbnail_comes_back_when_playing_moves_on() {
        CellPlaybackState.playing_index = 4
        CellPlaybackState.has_frame = true
        CellPlaybackState.frame = Fixture.image(320, 180, "#336699")
        const cell = make_cell({ index: 4, kind: 1, thumbnail: [64, 36] })
        const picture = part(cell, "CellPicture")
        compare(picture.item.implicitWidth, 320)
        CellPlaybackState.playing_index = 5
        compare(picture.item.implicitWidth, 64)
    }

    function test_modifiers_are_those_held_at_the_press_data() {
        return [{ tag: "plain", press: Qt.NoModifier, release: Qt.NoModifier, call: "clicked 7 false false" },
                { tag: "Control", press: Qt.ControlModifier, release: Qt.ControlModifier, call: "clicked 7 false true" },
                { tag: "Shift", press: Qt.ShiftModifier, release: Qt.ShiftModifier, call: "clicked 7 true false" },
                { tag: "both", press: Qt.ShiftModifier | Qt.ControlModifier, release: Qt.NoModifier,
                  call: "clicked 7 true true" },
                { tag: "Control let go before the release", press: Qt.ControlModifier, release: Qt.NoModifier,
                  call: "clicked 7 false true" },
                { tag: "Shift taken after the press", press: Qt.NoModifier, release: Qt.ShiftModifier,
                  call: "clicked 7 false false" }]
    }
    function test_modifiers_are_those_held_at_the_press(data) {
        const cell = make_cell({ index: 7, kind: 0 })
        mousePress(cell, 80, 60, Qt.LeftButton, data.press)
        mouseRelease(cell, 80, 60, Qt.LeftButton, data.release)
        compare(events, [data.call])
    }

    function test_double_click_opens_the_loupe() {
        const cell = make_cell({ index: 7, kind: 0 })
        mouseDoubleClickSequence(cell, 80, 60)
        compare(events.filter(e => e.startsWith("loupe")), ["loupe_clicked 7"])
    }

    function test_leaving_a_playing_cell_stops_it_once() {
        CellPlaybackState.playing_index = 5
        const cell = make_cell({ index: 5, kind: 1, duration: "00:00:30" })
        hover(cell)
        compare(Fixture.calls, [], "entering raises nothing")
        leave()
        compare(Fixture.calls, ["stop 5"])
        const other = make_cell({ index: 6, kind: 1 })
        hover(other)
        leave()
        compare(Fixture.calls, ["stop 5"], "a cell that does not play stops nothing")
    }

    function test_audio_never_plays_inline() {
        CellPlaybackState.playing_index = 5
        const cell = make_cell({ index: 5, kind: 2, duration: "00:00:30" })
        compare(cell.is_playing, false)
        hover(cell)
        compare(part(cell, "CellPlayButton").active, false)
        leave()
        compare(Fixture.calls, [])
    }

    function test_duration_badge_data() {
        return [{ tag: "resting", playing: false, hovered: false, lift: 6, text: "00:01:05" },
                { tag: "playing", playing: true, hovered: false, lift: 14, text: "00:00:12" },
                { tag: "playing under the pointer", playing: true, hovered: true, lift: 14, text: "00:00:12" }]
    }
    function test_duration_badge(data) {
        CellPlaybackState.playing_index = data.playing ? 2 : -1
        CellPlaybackState.position_text = "00:00:12"
        const cell = make_cell({ index: 2, kind: 1, thumbnail: [1920, 1080], duration: "00:01:05" })
        if (data.hovered) hover(cell)
        const badge = part(cell, "DurationBadge").item
        compare(badge.text, data.text)
        compare(badge.y, cell.picture_y + cell.picture_height - 20 - data.lift)
        compare(badge.x + badge.width, cell.picture_x + cell.picture_width - 6)
        compare(badge.mono, true)
        compare(badge.show_icon, false)
    }

    // Along the foot of the picture the duration stays whole; where the extension does not fit beside it
    // (a phone's portrait clip), it gives way to its pictogram alone, or to nothing, and nothing overlaps.
    function test_the_extension_gives_way_to_the_duration_data() {
        const clip = (tag, size, thumbnail, extension, shown, playing) => ({
            tag: tag, size: size, playing: playing === true, shown: shown,
            fields: { index: 2, kind: 1, thumbnail: thumbnail, duration: "00:00:06", extension: extension } })
        return [clip("landscape clip", 160, [1920, 1080], "MP4", "text"),
                clip("landscape clip of two files", 160, [1920, 1080], "MOV+MP4", "icon"),
                clip("landscape clip of two files, largest cells", 256, [1920, 1080], "MOV+MP4", "text"),
                clip("portrait clip", 160, [1080, 1920], "MP4", "none"),
                clip("portrait clip of two files", 160, [1080, 1920], "MOV+MP4", "none"),
                clip("portrait clip playing", 160, [1080, 1920], "MP4", "none", true),
                clip("portrait clip, larger cells", 224, [1080, 1920], "MP4", "icon"),
                clip("portrait clip, largest cells", 256, [1080, 1920], "MP4", "icon"),
                // Alone at the foot, the extension keeps its text.
                { tag: "portrait photo", size: 160, shown: "text",
                  fields: { index: 2, kind: 0, thumbnail: [4000, 6000], extension: "ARW+JPG" } }]
    }
    function test_the_extension_gives_way_to_the_duration(data) {
        CellPlaybackState.playing_index = data.playing ? 2 : -1
        CellPlaybackState.position_text = "00:00:06"
        const cell = createTemporaryObject(cell_component, test, { item: Fixture.cell(data.fields), width: data.size })
        const right = cell.picture_x + cell.picture_width - 6
        let left = right
        if (data.fields.duration) {
            const duration = part(cell, "DurationBadge").item
            compare(duration.width, duration.full_width, "the duration whole")
            compare(duration.x + duration.width, right)
            left = duration.x - 4
        }
        compare(exists(cell, "ExtensionBadge"), data.shown !== "none")
        if (data.shown === "none") return
        const extension = part(cell, "ExtensionBadge").item
        compare(extension.text_shown, data.shown === "text")
        compare(extension.width, data.shown === "text" ? extension.full_width : 28)
        compare(extension.x, cell.picture_x + 6)
        if (data.fields.duration)
            verify(extension.x + extension.width <= left, `${extension.x + extension.width} reaches past ${left}`)
    }

    function test_badges_sit_on_the_picture() {
        const cell = make_cell({ index: 2, kind: 0, thumbnail: [4000, 6000], circled: true, extension: "" })
        const extension = part(cell, "ExtensionBadge").item
        compare([extension.x, extension.y], [38, 8 + 144 - 26])
        compare(extension.width, 28, "an empty extension leaves the pictogram alone")
        compare(extension.icon, "picture")
        const circled = part(cell, "CircledBadge").item
        compare([circled.x, circled.y], [38, 14])
        compare(circled.text, "Circled")
    }

    function test_waveform_data() {
        return [{ tag: "89 high", width: 144, height: 89, peaks: [0.5], bars_high: 73, pitch: 128 },
                { tag: "90 high", width: 144, height: 90, peaks: [0.5], bars_high: 48, pitch: 128 },
                { tag: "64 peaks", width: 144, height: 81, peaks: Array(64).fill(0.25), bars_high: 65, pitch: 2 },
                { tag: "no peaks", width: 144, height: 81, peaks: [], bars_high: 65, pitch: 128 }]
    }
    function test_waveform(data) {
        const wave = createTemporaryObject(waveform_component, test,
            { picture_width: data.width, picture_height: data.height, peaks: data.peaks })
        compare(wave.height, data.bars_high)
        compare(wave.width, data.width - 16)
        compare([wave.x, wave.y], [8, 8])
        compare(wave.bar_pitch, data.pitch)
        const line = wave.children[0]
        compare(line.y, (data.bars_high - 1) / 2)
        compare(wave.children.length, 1 + data.peaks.length + 1, "the line, one bar per peak and the repeater")
        if (data.peaks.length > 0) {
            const bar = wave.children[1]
            compare(bar.width, Math.max(2 * data.pitch / 3, 1))
            compare(bar.radius, Math.min(bar.width / 2, 1))
            compare(bar.height, data.peaks[0] * data.bars_high)
            compare(bar.y, (data.bars_high - bar.height) / 2)
            compare(wave.children[data.peaks.length].x, data.pitch * (data.peaks.length - 1))
        }
    }

    function test_quiet_and_narrow_bars_keep_one_pixel() {
        const wave = createTemporaryObject(waveform_component, test,
            { picture_width: 17, picture_height: 81, peaks: [0, 0, 0] })
        const bar = wave.children[1]
        compare(bar.height, 1)
        compare(bar.width, 1)
        compare(bar.radius, 0.5)
    }

    function test_audio_cell_shows_its_waveform() {
        const cell = make_cell({ index: 1, kind: 2, has_peaks: true, peaks: Array(64).fill(0.5) })
        const placeholder = part(cell, "MediaPlaceholder").item
        compare(findChild(placeholder, "MediaPlaceholderIcon").active, false)
        const wave = findChild(placeholder, "MediaWaveform").item
        compare([wave.width, wave.height, wave.bar_pitch], [128, 65, 2])
        const plain = make_cell({ index: 2, kind: 1 })
        const icon = findChild(part(plain, "MediaPlaceholder").item, "MediaPlaceholderIcon").item
        compare([icon.x, icon.y, icon.width, icon.source], [56, 24.5, 32, "video"])
    }

    function test_seek_strip_data() {
        return [{ tag: "middle", x: 0.5, fraction: 0.5 },
                { tag: "left end", x: 0, fraction: 0 },
                { tag: "three quarters", x: 0.75, fraction: 0.75 }]
    }
    function test_seek_strip(data) {
        const cell = make_cell({ index: 3, kind: 1, thumbnail: [1920, 1080] })
        hover(cell)
        const strip = part(cell, "CellSeekBar").item
        compare([strip.x, strip.y, strip.width, strip.height], [8, 39.5 + 81 - 12, 144, 12])
        compare(findChild(strip, "playhead").x, -1, "a cell that does not play shows an empty strip")
        mousePress(strip, data.x * strip.width, 10)
        compare(Fixture.calls, ["seek 3 " + data.fraction])
        mouseRelease(strip, data.x * strip.width, 10)
    }

    function test_dragging_past_the_ends_stays_within_the_clip() {
        const cell = make_cell({ index: 3, kind: 1, thumbnail: [1920, 1080] })
        hover(cell)
        const strip = part(cell, "CellSeekBar").item
        mousePress(strip, 36, 10)
        mouseMove(strip, 400, 10)
        mouseMove(strip, -300, 10)
        mouseRelease(strip, -300, 10)
        compare(Fixture.calls, ["seek 3 0.25", "seek 3 1", "seek 3 0"])
        Fixture.clear()
        mousePress(strip, 72, 10, Qt.RightButton)
        mouseRelease(strip, 72, 10, Qt.RightButton)
        compare(Fixture.calls, [], "only the left button seeks")
    }

    function test_seek_strip_without_width_asks_nothing() {
        let asked = []
        const strip = createTemporaryObject(seek_component, test, { width: 0 })
        strip.seek.connect(fraction => asked.push(fraction))
        strip.seek_at(0)
        strip.seek_at(5)
        compare(asked, [])
    }

    function test_playing_strip_follows_the_position() {
        CellPlaybackState.playing_index = 3
        CellPlaybackState.position = 0.25
        const cell = make_cell({ index: 3, kind: 1, thumbnail: [1920, 1080] })
        const strip = part(cell, "CellSeekBar").item
        compare(findChild(strip, "playhead").x, 144 * 0.25 - 1)
        compare(strip.children[1].width, 36)
    }

    function test_star_clicks_data() {
        return [{ tag: "third star of three clears", rating: 3, star: 2, stars: 0 },
                { tag: "fifth star of three", rating: 3, star: 4, stars: 5 },
                { tag: "first of none", rating: 0, star: 0, stars: 1 }]
    }
    function test_star_clicks(data) {
        const cell = make_cell({ index: 9, kind: 0, rating: data.rating })
        mouseClick(part(cell, "bottom_row"), 15 * data.star + 6, 7)
        compare(events, ["rating_changed 9 " + data.stars], "the stars take the click, not the cell")
    }

    function test_colour_label_and_actions() {
        const cell = make_cell({ index: 9, kind: 1, thumbnail: [4000, 6000], color_label: 2 })
        mouseClick(part(cell, "bottom_row"), 144 - 12, 7)
        compare(events, ["color_label_clicked 9"])
        hover(cell)
        const actions = part(cell, "CellHoverActions").item
        const info = findChild(actions, "info")
        const loupe = findChild(actions, "loupe")
        compare([info.x, info.y, info.size], [38, 14, 32])
        compare([loupe.x, loupe.y], [32 + 96 - 38, 14], "the Loupe button keeps to a narrow picture's edge")
        const play = part(cell, "CellPlayButton").item
        compare([play.x, play.y, play.size], [32 + 26, 8 + 50, 44])
        events = []
        mouseClick(info)
        mouseClick(loupe)
        mouseClick(play)
        compare(events, ["info_clicked 9", "loupe_clicked 9"])
        compare(Fixture.calls, ["toggle_play 9"])
    }

    function test_colours_data() {
        return [{ tag: "light", scheme: 2, hover: "#F0F0F0", tint: "#E3EEFC", frame: "#0A5FC7", card: "#FFFFFF" },
                { tag: "dark", scheme: 1, hover: "#444446", tint: "#1D3352", frame: "#3D8BFD", card: "#2C2C2E" }]
    }
    function test_colours(data) {
        StylePalette.set_color_scheme(data.scheme)
        const cell = make_cell({ index: 1, kind: 1, selected: true })
        verify(Qt.colorEqual(part(cell, "caption").color, data.tint))
        const frame = part(cell, "SelectionFrame").item
        verify(Qt.colorEqual(frame.border.color, data.frame))
        compare(frame.border.width, 3)
        verify(Qt.colorEqual(part(cell, "MediaPlaceholder").item.color, data.card))
        verify(Qt.colorEqual(cell.color, "transparent"))
        hover(cell)
        const hovered = Qt.color(data.hover)
        verify(Qt.colorEqual(cell.color, Qt.rgba(hovered.r, hovered.g, hovered.b, 0.35)))
    }
}
