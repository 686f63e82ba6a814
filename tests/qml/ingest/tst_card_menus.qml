import QtQuick
import QtTest
import Reelwarden
import ReelwardenTest

IngestWindowCase {
    name: "CardMenus"

    // The shown entries of a menu, one text each: "---" a separator, "[x] " a check mark,
    // "(…)" disabled, "… >" a submenu followed by its own entries indented.
    function entries(menu, indent) {
        indent = indent || ""
        let out = []
        for (let i = 0; i < menu.count; ++i) {
            const item = menu.itemAt(i)
            if (!item.shown) continue
            if (item.text === undefined) { out.push(indent + "---"); continue }
            let text = (item.markable && item.marked ? "[x] " : "") + item.text
            if (!item.enabled) text = "(" + text + ")"
            if (item.subMenu) {
                out.push(indent + text + " >")
                out = out.concat(entries(item.subMenu, indent + "  "))
            } else {
                out.push(indent + text)
            }
        }
        return out
    }
    // The entry reached by a path of titles, e.g. ["Media types", "Photos (120)"].
    function entry(menu, path) {
        for (let i = 0; i < menu.count; ++i) {
            const item = menu.itemAt(i)
            if (item.shown && item.text === path[0])
                return path.length === 1 ? item : entry(item.subMenu, path.slice(1))
        }
        fail("no entry " + path)
    }
    function open(area) {
        if (area === "source") { part("sources").open_menu(10, 10); return part("sources").menu }
        if (area === "primary") { part("destinations").open_primary_menu(10, 10); return part("destinations").primary_menu }
        part("destinations").open_backup_menu(10, 10)
        return part("destinations").backup_menu
    }

    readonly property var volume_source: ({
        has_source: true, source_is_volume: true, source_label: "A001", photos_label: "Photos (120)",
        video_label: "Video (4)", audio_label: "Audio", copy_video: false, source_scope: "Whole card"})
    readonly property var folder_source: ({
        has_source: true, source_is_volume: false, source_label: "Shoot", source_scope: "Whole folder",
        source_folders: ["/home/ann/Shoot/a", "/home/ann/Shoot/b"], source_folder: "/home/ann/Shoot/b",
        copy_photos: false, copy_video: false, copy_audio: false, busy: true})
    readonly property var folder_primary: ({
        has_primary: true, primary_on_volume: true, primary_volume: "Shuttle 2",
        primary_folder: "/media/Shuttle 2/Feature",
        primary_recent_folders: ["/media/Shuttle 2/Feature/", "/media/Shuttle 2/Feature", "/media/Shuttle 2/feature"],
        verification: 1})

    function test_entries_data() {
        const media = ["  [x] Photos (120)", "  Video (4)", "  [x] Audio", "  ---", "  Select all", "  Photos only"]
        return [
            {tag: "volume source, no folders", area: "source", values: volume_source, entries: [
                "Transfer options…", "Shift times…", "Media types >"].concat(media, [
                "Source folder >", "  [x] Whole card", "---", "Remove from sources", "---", "Eject 'A001'",
                "Show in File Manager"])},
            {tag: "folder source, two folders, busy", area: "source", values: folder_source, entries: [
                "Transfer options…", "Shift times…", "Media types >", "  Photos", "  Video", "  Audio", "  ---",
                "  Select all", "  Photos only", "Source folder >", "  Whole folder", "  ---", "  /home/ann/Shoot/a",
                "  [x] /home/ann/Shoot/b", "---", "Remove from sources", "---", "Show in File Manager"]},
            {tag: "busy volume source", area: "source", values: Object.assign({}, volume_source, {busy: true, source_label: ""}),
             entries: ["Transfer options…", "Shift times…", "Media types >"].concat(media, [
                "Source folder >", "  [x] Whole card", "---", "Remove from sources", "---", "(Eject '')",
                "Show in File Manager"])},
            {tag: "cloud primary", area: "primary", values: {has_primary: true, primary_is_cloud: true, primary_on_volume: true},
             entries: ["Remove from destinations"]},
            {tag: "folder primary with recents", area: "primary", values: folder_primary, entries: [
                "Destination folder >", "  Browse…", "  ---", "  /media/Shuttle 2/Feature/", "  [x] /media/Shuttle 2/Feature",
                "  /media/Shuttle 2/feature", "  ---", "  Clear recents", "Verification >", "  Transfer (sizes only)",
                "  [x] Source", "  Source and destination", "---", "Remove from destinations", "---", "Check health…",
                "Eject 'Shuttle 2'", "Show in File Manager"]},
            {tag: "folder primary off the volumes, no recents, busy", area: "primary",
             values: {has_primary: true, primary_folder: "/srv/x", busy: true, verification: 5}, entries: [
                "Destination folder >", "  Browse…", "  ---", "  (Clear recents)", "Verification >",
                "  Transfer (sizes only)", "  Source", "  Source and destination", "---", "Remove from destinations",
                "---", "Check health…", "Show in File Manager"]},
            {tag: "cloud backup", area: "backup", values: {has_backup: true, backup_is_cloud: true},
             entries: ["Remove from destinations"]},
            {tag: "backup on a volume, busy", area: "backup",
             values: {has_backup: true, backup_on_volume: true, backup_volume: "Vault", busy: true}, entries: [
                "Change folder…", "---", "Remove from destinations", "---", "Check health…", "(Eject 'Vault')",
                "Show in File Manager"]},
            {tag: "backup folder off the volumes", area: "backup", values: {has_backup: true}, entries: [
                "Change folder…", "---", "Remove from destinations", "---", "Check health…", "Show in File Manager"]},
        ]
    }
    function test_entries(data) {
        state(data.values)
        const menu = open(data.area)
        tryVerify(() => menu.opened)
        compare(entries(menu), data.entries)
    }

    // Down walks the entries shown, from the top, and reaches none that is hidden; a hidden entry is
    // off the accessibility tree too.
    function test_keys_reach_only_the_shown_entries_data() {
        const folder_source_off_volumes = Object.assign({}, folder_source, {busy: false, source_label: "card"})
        return [
            {tag: "folder primary off the volumes", area: "primary", values: {has_primary: true},
             read: ["Destination folder", "Verification", "Remove from destinations", "Check health…", "Show in File Manager"]},
            {tag: "cloud primary", area: "primary", values: {has_primary: true, primary_is_cloud: true, primary_on_volume: true},
             read: ["Remove from destinations"]},
            {tag: "folder source", area: "source", values: folder_source_off_volumes,
             read: ["Transfer options…", "Shift times…", "Media types", "Source folder", "Remove from sources",
                    "Show in File Manager"]},
            {tag: "cloud backup", area: "backup", values: {has_backup: true, backup_is_cloud: true},
             read: ["Remove from destinations"]},
        ]
    }
    function test_keys_reach_only_the_shown_entries(data) {
        state(data.values)
        const menu = open(data.area)
        tryVerify(() => menu.opened)
        const read = []
        for (let i = 0; i < 2 * menu.count; ++i) {
            keyClick(Qt.Key_Down)
            const item = menu.itemAt(menu.currentIndex)
            if (!item || read.includes(item)) break
            verify(item.activeFocus, "the entry under the highlight has the keyboard: " + item.text)
            read.push(item)
        }
        compare(read.map(item => item.text), data.read)
        for (let i = 0; i < menu.count; ++i) {
            const item = menu.itemAt(i)
            compare(item.Accessible.ignored, !item.shown, "on the accessibility tree while shown: " + item.text)
        }
    }

    function test_actions_data() {
        return [
            {area: "source", path: ["Transfer options…"], call: "open_options()"},
            {area: "source", path: ["Shift times…"], call: "open_time_shift()"},
            {area: "source", path: ["Media types", "Photos (120)"], call: "toggle_media_type(0)"},
            {area: "source", path: ["Media types", "Video (4)"], call: "toggle_media_type(1)"},
            {area: "source", path: ["Media types", "Audio"], call: "toggle_media_type(2)"},
            {area: "source", path: ["Media types", "Select all"], call: "media_types_all(all)"},
            {area: "source", path: ["Media types", "Photos only"], call: "media_types_all(photos)"},
            {area: "source", path: ["Source folder", "Whole card"], call: "source_path()"},
            {area: "source", path: ["Source folder", "/media/A001/DCIM"], call: "source_path(/media/A001/DCIM)"},
            {area: "source", path: ["Remove from sources"], call: "source_action(remove)"},
            {area: "source", path: ["Eject 'A001'"], call: "source_action(eject)"},
            {area: "source", path: ["Show in File Manager"], call: "source_action(reveal)"},
            {area: "primary", path: ["Destination folder", "Browse…"], call: "primary_action(browse)"},
            {area: "primary", path: ["Destination folder", "/media/Shuttle 2/feature"], call: "primary_path(/media/Shuttle 2/feature)"},
            {area: "primary", path: ["Destination folder", "Clear recents"], call: "primary_action(clear-recents)"},
            {area: "primary", path: ["Verification", "Transfer (sizes only)"], call: "options_changed() verification=0"},
            {area: "primary", path: ["Verification", "Source and destination"], call: "options_changed() verification=2"},
            {area: "primary", path: ["Remove from destinations"], call: "primary_action(remove)"},
            {area: "primary", path: ["Check health…"], call: "check_health(" + Slot.Primary + ")"},
            {area: "primary", path: ["Eject 'Shuttle 2'"], call: "primary_action(eject)"},
            {area: "primary", path: ["Show in File Manager"], call: "primary_action(reveal)"},
            {area: "backup", path: ["Change folder…"], call: "backup_action(browse)"},
            {area: "backup", path: ["Remove from destinations"], call: "backup_action(remove)"},
            {area: "backup", path: ["Check health…"], call: "check_health(" + Slot.Backup + ")"},
            {area: "backup", path: ["Eject 'Vault'"], call: "backup_action(eject)"},
            {area: "backup", path: ["Show in File Manager"], call: "backup_action(reveal)"},
        ].map(d => Object.assign({tag: d.area + " " + d.path.join(" › ")}, d))
    }
    function test_actions(data) {
        state(volume_source)
        state({source_folders: ["/media/A001/DCIM"]})
        state(folder_primary)
        state({has_backup: true, backup_on_volume: true, backup_volume: "Vault"})
        const menu = open(data.area)
        tryVerify(() => menu.opened)
        entry(menu, data.path).triggered()
        compare(calls(), [data.call])
    }

    function test_a_click_runs_the_entry_and_closes_the_menu() {
        state(volume_source)
        const menu = open("source")
        tryVerify(() => menu.opened)
        const remove = entry(menu, ["Remove from sources"])
        waitForRendering(window.contentItem)
        mouseClick(remove)
        compare(calls(), ["source_action(remove)"])
        tryVerify(() => part("sources").menu === null)
    }

    function test_leaving_the_highlighted_entry_clears_the_highlight() {
        state(volume_source)
        const menu = open("source")
        tryVerify(() => menu.opened)
        waitForRendering(window.contentItem)
        const options = entry(menu, ["Transfer options…"])
        const shift = entry(menu, ["Shift times…"])
        mouseMove(options, 40, 14)
        verify(options.highlighted)
        mouseMove(shift, 40, 14)
        verify(shift.highlighted && !options.highlighted, "the highlight moves with the pointer")
        mouseMove(window.contentItem, window.width - 2, window.height - 2)
        compare(menu.currentIndex, -1)
        verify(!shift.highlighted)
    }

    function test_marks_and_rows_follow_the_state_while_open() {
        state(Object.assign({}, volume_source, folder_primary))
        const source = open("source")
        tryVerify(() => source.opened)
        state({copy_photos: false, copy_video: true, source_folders: ["/media/A001/DCIM"], source_folder: "/media/A001/DCIM"})
        compare(entries(source).slice(3, 6), ["  Photos (120)", "  [x] Video (4)", "  [x] Audio"])
        compare(entries(source).slice(9, 13), ["Source folder >", "  Whole card", "  ---", "  [x] /media/A001/DCIM"])
        source.close()
        const primary = open("primary")
        tryVerify(() => primary.opened)
        entry(primary, ["Verification", "Transfer (sizes only)"]).triggered()
        compare(IngestWindowState.verification, 0)
        state({verification: 2, primary_recent_folders: []})
        compare(entries(primary).slice(0, 9), ["Destination folder >", "  Browse…", "  ---", "  (Clear recents)",
                                               "Verification >", "  Transfer (sizes only)", "  Source",
                                               "  [x] Source and destination", "---"])
    }

    function test_reopening_replaces_the_menu() {
        state(volume_source)
        const first = open("source")
        tryVerify(() => first.opened)
        const second = open("source")
        verify(second !== first)
        tryVerify(() => second.opened)
        tryVerify(() => !first.visible)
        compare(part("sources").menu, second)
    }

    function test_secondary_click_opens_a_menu_only_on_a_card_data() {
        return [{tag: "source", slot: "source_slot", column: "sources", menu: "menu", has: "has_source"},
                {tag: "primary", slot: "primary_slot", column: "destinations", menu: "primary_menu", has: "has_primary"},
                {tag: "backup", slot: "backup_slot", column: "destinations", menu: "backup_menu", has: "has_backup"}]
    }
    function test_secondary_click_opens_a_menu_only_on_a_card(data) {
        mouseClick(part(data.slot), 30, 50, Qt.RightButton)
        compare(part(data.column)[data.menu], null)
        const values = {}
        values[data.has] = true
        state(values)
        mouseClick(part(data.slot), 30, 50, Qt.RightButton)
        const menu = part(data.column)[data.menu]
        verify(menu !== null)
        tryVerify(() => menu.opened)
        compare([menu.x, menu.y], [30, 50])
    }

    // A menu opened near the window's right or bottom edge keeps its width and is placed where it fits
    // whole; its submenus too.
    function test_a_menu_near_the_edge_opens_whole_data() {
        return [{tag: "source near the bottom", slot: "source_slot", column: "sources", menu: "menu", has: "has_source",
                 at: slot => [slot.width / 2, slot.height - 4]},
                {tag: "primary near the right", slot: "primary_slot", column: "destinations", menu: "primary_menu",
                 has: "has_primary", at: slot => [slot.width - 4, 30]},
                {tag: "backup in the bottom right corner", slot: "backup_slot", column: "destinations",
                 menu: "backup_menu", has: "has_backup", at: slot => [slot.width - 4, slot.height - 4]}]
    }
    function test_a_menu_near_the_edge_opens_whole(data) {
        const values = Object.assign({}, volume_source, folder_primary, {has_backup: true, backup_on_volume: true,
                                                                         backup_volume: "Shuttle 3"})
        state(values)
        const slot = part(data.slot)
        const at = data.at(slot)
        mouseClick(slot, at[0], at[1], Qt.RightButton)
        const menu = part(data.column)[data.menu]
        tryVerify(() => menu !== null && menu.opened)
        const inside = popup => {
            const corner = popup.contentItem.mapToItem(null, -popup.leftPadding, -popup.topPadding)
            return corner.x >= 0 && corner.y >= 0 && corner.x + popup.width <= window.width + 0.5
                && corner.y + popup.height <= window.height + 0.5
        }
        compare(menu.width, 240)
        verify(inside(menu), [menu.x, menu.y, menu.width, menu.height, window.width, window.height].join(" "))
        const spot = slot.mapToItem(null, at[0], at[1])
        const corner = menu.contentItem.mapToItem(null, -menu.leftPadding, -menu.topPadding)
        verify(corner.x + menu.width <= spot.x + 0.5 || corner.x >= spot.x - 0.5,
               "the pointer stays outside the menu's sides: " + [corner.x, spot.x].join(" "))
        // The first submenu opens beside it, whole as well.
        let item = null
        for (let i = 0; i < menu.count && !item; ++i)
            if (menu.itemAt(i).shown && menu.itemAt(i).subMenu) item = menu.itemAt(i)
        if (!item) return
        mouseMove(item, item.width / 2, item.height / 2)
        tryVerify(() => item.subMenu.opened)
        compare(item.subMenu.width, 240)
        verify(inside(item.subMenu), [item.subMenu.x, item.subMenu.y, item.subMenu.width].join(" "))
    }

    function test_options_buttons_open_the_menus_below_them_data() {
        return [{tag: "source", slot: "source_slot", button: "SourceOptionsButton", column: "sources", menu: "menu",
                 has: "has_source", menu_x: slot_width => slot_width - 36},
                {tag: "primary", slot: "primary_slot", button: "DestinationOptionsButton", column: "destinations",
                 menu: "primary_menu", has: "has_primary", menu_x: slot_width => slot_width - 252},
                {tag: "backup", slot: "backup_slot", button: "BackupOptionsButton", column: "destinations",
                 menu: "backup_menu", has: "has_backup", menu_x: slot_width => slot_width - 252}]
    }
    function test_options_buttons_open_the_menus_below_them(data) {
        const values = {}
        values[data.has] = true
        state(values)
        const slot = part(data.slot)
        const button = part(data.button)
        compare([button.x, button.y, button.item.width, button.item.height], [slot.width - 36, 12, 24, 24])
        mouseClick(button.item)
        const menu = part(data.column)[data.menu]
        tryVerify(() => menu !== null && menu.opened)
        compare([menu.x, menu.y], [data.menu_x(slot.width), 40])
    }

    // From the keyboard an options button's menu opens on its first entry, and gives the keyboard back
    // to the button when it closes.
    function test_options_menus_hold_the_keyboard_from_their_first_entry_data() {
        return test_options_buttons_open_the_menus_below_them_data()
    }
    function test_options_menus_hold_the_keyboard_from_their_first_entry(data) {
        const values = {}
        values[data.has] = true
        state(values)
        const button = part(data.button).item
        for (let round = 0; round < 2; ++round) {
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            const menu = part(data.column)[data.menu]
            tryVerify(() => menu !== null && menu.opened)
            let first = null
            for (let i = 0; i < menu.count && !first; ++i)
                if (menu.itemAt(i).shown && menu.itemAt(i).enabled && menu.itemAt(i).text !== undefined) first = menu.itemAt(i)
            tryVerify(() => first.activeFocus, 1000, "the first entry has the keyboard")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !menu.visible)
            tryVerify(() => button.activeFocus, 1000, "the button has the keyboard back, round " + round)
        }
    }
}
