import QtQuick
import QtTest
import Reelwarden
import ReelwardenTest

IngestWindowCase {
    name: "VolumeTiles"

    readonly property var volumes: [
        {key: "/media/ann/A001", name: "A001", label: "A001", detail: "27.6 GB free", card: true},
        {key: "/media/ann/Scratch", name: "Scratch", label: "Scratch", detail: "402.7 GB free"},
        {key: "acc-1", name: "Studio archive", label: "Studio archive", detail: "Backblaze B2", cloud: true},
        {key: "/media/ann/Shuttle", name: "Shuttle", label: "Shuttle", detail: "1.2 TB free", used: true}]

    function tile(key) { return part("volume:" + key) }
    function glyph(key) {
        for (const name of ["card_glyph", "cloud_glyph", "drive_glyph"])
            if (findChild(tile(key), name).active) return name
        return ""
    }

    function init_volumes() {
        state({volumes: volumes})
        settle()
    }

    function test_looks_data() {
        return [
            {tag: "card", key: "/media/ann/A001", glyph: "card_glyph", opacity: 1, payload: "reelwarden-volume:/media/ann/A001"},
            {tag: "drive", key: "/media/ann/Scratch", glyph: "drive_glyph", opacity: 1, payload: "reelwarden-volume:/media/ann/Scratch"},
            {tag: "cloud", key: "acc-1", glyph: "cloud_glyph", opacity: 1, payload: "reelwarden-cloud:acc-1"},
            {tag: "in use", key: "/media/ann/Shuttle", glyph: "drive_glyph", opacity: 0.35, payload: "reelwarden-volume:/media/ann/Shuttle"},
        ]
    }
    function test_looks(data) {
        init_volumes()
        const t = tile(data.key)
        compare([t.width, t.height], [124, 128])
        compare(glyph(data.key), data.glyph)
        compare(t.opacity, data.opacity)
        compare(t.drag_payload, data.payload)
        compare(findChild(t, "tile_area").enabled, data.opacity === 1)
    }

    // Two drives of one label: each tile keeps the label as its title, shows under it the folder that tells
    // them apart (its end kept in view) and is read out by the name that tells it apart; others show none.
    function test_drives_named_alike_show_their_folders() {
        state({volumes: [
            {key: "/media/ann/EXTREME_SSD", name: "EXTREME_SSD (/media/ann/EXTREME_SSD)", label: "EXTREME_SSD",
             folder: "/media/ann/EXTREME_SSD", detail: "1.8 TB free"},
            {key: "/media/ann/EXTREME_SSD1", name: "EXTREME_SSD (/media/ann/EXTREME_SSD1)", label: "EXTREME_SSD",
             folder: "/media/ann/EXTREME_SSD1", detail: "1.8 TB free"}].concat(volumes)})
        settle()
        for (const key of ["/media/ann/EXTREME_SSD", "/media/ann/EXTREME_SSD1"]) {
            const t = tile(key)
            const folder = findChild(t, "folder")
            compare(findChild(t, "title").text, "EXTREME_SSD")
            verify(folder.visible)
            compare(folder.text, key)
            compare(folder.elide, Text.ElideLeft)
            compare(findChild(t, "frame").Accessible.name, "EXTREME_SSD (" + key + ")")
            const detail = findChild(t, "detail")
            verify(detail.mapToItem(t, 0, detail.height).y <= t.height)
            verify(folder.mapToItem(t, 0, 0).y >= 68)  // under the drive's picture
        }
        const other = tile("/media/ann/Scratch")
        verify(!findChild(other, "folder").visible)
        compare(findChild(other, "title").text, "Scratch")
        compare(findChild(other, "title").mapToItem(other, 0, 0).y, 84)
    }

    function test_a_click_opens_the_menu_after_250_ms() {
        init_volumes()
        const t = tile("/media/ann/Scratch")
        mouseClick(t)
        wait(150)
        compare(t.menu, null)
        tryVerify(() => t.menu !== null && t.menu.opened, 1000)
        compare([t.menu.x, t.menu.y, t.menu.width], [8, 112, 230])
        compare(calls().filter(c => c.startsWith("volume_action")), [])
    }

    function test_press_makes_the_drag_picture_of_the_pressed_tile() {
        init_volumes()
        const t = tile("/media/ann/Scratch")
        const corner = t.mapToItem(window.contentItem, 0, 0)
        mousePress(t, 30, 40)
        mouseRelease(t, 30, 40)
        compare(calls()[0], "drag_image(%1, %2, 124, 128, 30, 40) pressed=/media/ann/Scratch".arg(corner.x).arg(corner.y))
        compare(IngestWindowState.pressed_volume, "")
    }

    function test_double_click_opens_the_volume_and_no_menu() {
        init_volumes()
        const t = tile("/media/ann/A001")
        mouseDoubleClickSequence(t)
        wait(400)
        compare(t.menu, null)
        compare(calls().filter(c => c.startsWith("volume_action")), ["volume_action(/media/ann/A001, open)"])
    }

    function test_a_used_tile_takes_no_input() {
        init_volumes()
        const t = tile("/media/ann/Shuttle")
        mouseClick(t)
        mouseDoubleClickSequence(t)
        wait(400)
        compare(t.menu, null)
        compare(calls(), [])
    }

    // A tile used by the choice made in its menu takes no keyboard any more: the keyboard goes on to the
    // next control, not to the dimmed tile nor to nothing.
    function test_a_tile_used_while_its_menu_is_open_hands_the_keyboard_on() {
        init_volumes()
        const frame = findChild(tile("/media/ann/Scratch"), "frame")
        frame.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        const menu = tile("/media/ann/Scratch").menu
        tryVerify(() => menu && menu.opened)
        state({volumes: volumes.map(v => v.key === "/media/ann/Scratch" ? Object.assign({}, v, {used: true}) : v)})
        const now = findChild(tile("/media/ann/Scratch"), "frame")
        tryVerify(() => !now.enabled)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !menu.opened)
        const holder = () => window.activeFocusItem
        tryVerify(() => holder() && holder() !== now && holder() !== window.contentItem && holder().enabled
                        && holder().visible && holder().activeFocusOnTab, 2000,
                  "the keyboard on a control that takes it: " + holder())
    }

    function test_menu_entries_data() {
        return [
            {tag: "volume", key: "/media/ann/Scratch", height: 120,
             entries: [["Use as source", "source"], ["Use as primary destination", "primary"], ["Use as backup", "backup"], ["Eject", "eject"]]},
            {tag: "cloud", key: "acc-1", height: 64,
             entries: [["Use as primary destination", "primary"], ["Use as backup", "backup"]]},
        ]
    }
    function test_menu_entries(data) {
        init_volumes()
        const t = tile(data.key)
        for (const [text, word] of data.entries) {
            t.show_menu()
            const menu = t.menu
            tryVerify(() => menu.opened)
            compare(menu.height, data.height)
            const shown = popup_entries(menu)
            compare(shown.map(entry => entry.text), data.entries.map(e => e[0]))
            const button = shown.find(entry => entry.text === text)
            mouseClick(button)
            tryVerify(() => t.menu === null)
        }
        compare(calls(), data.entries.map(e => "volume_action(%1, %2)".arg(data.key).arg(e[1])))
    }

    function test_reopening_replaces_the_tile_menu() {
        init_volumes()
        const t = tile("/media/ann/Scratch")
        t.show_menu()
        const first = t.menu
        t.show_menu()
        verify(t.menu !== first)
        tryVerify(() => !first || !first.visible)
    }

    function test_drag_starts_past_8_px_data() {
        return [{tag: "8 px right", dx: 8, dy: 0, drag: false}, {tag: "8 px down", dx: 0, dy: 8, drag: false},
                {tag: "9 px right", dx: 9, dy: 0, drag: true}, {tag: "9 px up", dx: 0, dy: -9, drag: true}]
    }
    function test_drag_starts_past_8_px(data) {
        init_volumes()
        const t = tile("/media/ann/Scratch")
        const source = findChild(t, "drag_source")
        let started = 0
        const count = () => ++started
        source.Drag.dragStarted.connect(count)
        mousePress(t, 50, 50)
        mouseMove(t, 50 + data.dx, 50 + data.dy)
        mouseRelease(t, 50 + data.dx, 50 + data.dy)
        source.Drag.dragStarted.disconnect(count)
        compare(started > 0, data.drag)
    }

    function test_dragging_dims_the_tile_and_lights_the_hints() {
        init_volumes()
        const t = tile("/media/ann/Scratch")
        const source = findChild(t, "drag_source")
        let seen = [], opacities = []
        const watch = () => seen.push([IngestWindowState.volume_dragging, part("SourceDropHint").item.highlighted,
                                       part("PrimaryDropHint").item.highlighted, part("BackupDropHint").item.highlighted])
        const fade = () => opacities.push(t.opacity)
        IngestWindowState.volume_dragging_changed.connect(watch)
        t.opacityChanged.connect(fade)
        mousePress(t, 50, 50)
        mouseMove(t, 70, 50)
        mouseRelease(t, 70, 50)
        IngestWindowState.volume_dragging_changed.disconnect(watch)
        t.opacityChanged.disconnect(fade)
        compare(seen, [[true, true, true, false], [false, false, false, false]])
        compare(opacities, [0.35, 1])
    }

    function test_a_reordering_refresh_keeps_the_open_menu_on_its_volume() {
        init_volumes()
        const t = tile("/media/ann/Scratch")
        t.show_menu()
        const menu = t.menu
        tryVerify(() => menu.opened)
        // A card mounted meanwhile comes first and moves every row.
        state({volumes: [{key: "/media/ann/B002", name: "B002", label: "B002", card: true}].concat(volumes)})
        settle()
        compare(tile("/media/ann/Scratch"), t)
        verify(menu.opened)
        const eject = popup_entries(menu).find(entry => entry.text === "Eject")
        mouseClick(eject)
        compare(calls().filter(c => c.startsWith("volume_action")), ["volume_action(/media/ann/Scratch, eject)"])
    }

    function test_choose_folder_tile_note_keeps_clear_of_its_edges() {
        const note = findChild(part("ChooseFolderTile"), "choose_folder_note")
        verify(!note.truncated)
        verify(note.x >= 8 && note.x + note.width <= part("ChooseFolderTile").width - 8)
        verify(note.contentWidth <= note.width)
    }

    function test_choose_folder_tile() {
        const tile = part("ChooseFolderTile")
        mouseClick(tile)
        const first = tile.menu
        tryVerify(() => first !== null && first.opened)
        compare([first.x, first.y, first.width, first.height], [8, 112, 230, 64])
        mouseClick(tile)  // the first goes, and one is open again
        tryVerify(() => tile.menu !== null && tile.menu !== first && tile.menu.opened)
        const entries = popup_entries(tile.menu)
        compare(entries.map(e => [e.text, e.y, e.width, e.height]),
                [["Choose source folder…", 0, 222, 28], ["Choose destination folder…", 28, 222, 28]])
        mouseClick(entries[1])
        tryVerify(() => tile.menu === null)
        mouseClick(tile)
        tryVerify(() => tile.menu !== null && tile.menu.opened)
        popup_entries(tile.menu)[0].Accessible.pressAction()
        compare(calls(), ["choose_folder(1)", "choose_folder(0)"])
    }

    // From the keyboard a tile's menu opens at once on its first entry; Tab goes on to the next and
    // Return chooses it. A tile in use takes no focus.
    function test_keys_open_a_tile_menu_on_its_first_entry_data() {
        return [{tag: "volume, Space", tile: "volume", key: Qt.Key_Space,
                 asked: "volume_action(/media/ann/Scratch, primary)"},
                {tag: "volume, Return", tile: "volume", key: Qt.Key_Return,
                 asked: "volume_action(/media/ann/Scratch, primary)"},
                {tag: "choose folder, Space", tile: "folder", key: Qt.Key_Space, asked: "choose_folder(1)"}]
    }
    function test_keys_open_a_tile_menu_on_its_first_entry(data) {
        init_volumes()
        const owner = data.tile === "volume" ? tile("/media/ann/Scratch") : part("ChooseFolderTile")
        const stop = data.tile === "volume" ? findChild(owner, "frame") : owner
        stop.forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        tryVerify(() => owner.menu !== null && owner.menu.opened)
        const entries = popup_entries(owner.menu)
        tryVerify(() => entries[0].activeFocus, 1000, "the first entry has the keyboard")
        keyClick(Qt.Key_Tab)
        verify(entries[1].activeFocus)
        keyClick(Qt.Key_Return)
        compare(calls().filter(c => c.startsWith("volume_action") || c.startsWith("choose_folder")), [data.asked])
    }

    function test_a_tile_in_use_takes_no_focus() {
        init_volumes()
        verify(!findChild(tile("/media/ann/Shuttle"), "frame").activeFocusOnTab)
        verify(findChild(tile("/media/ann/Scratch"), "frame").activeFocusOnTab)
    }
}
