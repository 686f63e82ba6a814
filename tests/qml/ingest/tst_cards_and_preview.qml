import QtQuick
import QtTest
import Reelwarden
import ReelwardenTest

IngestWindowCase {
    name: "CardsAndPreview"

    function active_of(root, names) { return names.filter(name => findChild(root, name).active) }

    function test_destination_icons_data() {
        return [
            {tag: "drive primary", card: "PrimaryCard", values: {has_primary: true}, icon: "drive_icon", y: 23.5},
            {tag: "folder primary", card: "PrimaryCard", values: {has_primary: true, primary_is_folder: true}, icon: "folder_icon", y: 22},
            {tag: "cloud primary", card: "PrimaryCard", values: {has_primary: true, primary_is_cloud: true}, icon: "cloud_icon", y: 20},
            {tag: "cloud wins over folder", card: "PrimaryCard",
             values: {has_primary: true, primary_is_cloud: true, primary_is_folder: true}, icon: "cloud_icon", y: 20},
            {tag: "drive backup", card: "BackupCard", values: {has_backup: true}, icon: "drive_icon", y: 13.5},
            {tag: "folder backup", card: "BackupCard", values: {has_backup: true, backup_is_folder: true}, icon: "folder_icon", y: 12},
            {tag: "cloud backup", card: "BackupCard", values: {has_backup: true, backup_is_cloud: true}, icon: "cloud_icon", y: 10},
        ]
    }
    function test_destination_icons(data) {
        state(data.values)
        const card = part(data.card).item
        compare(active_of(card, ["cloud_icon", "drive_icon", "folder_icon"]), [data.icon])
        compare(findChild(card, data.icon).y, data.y)
    }

    function test_destination_lines() {
        state({has_primary: true, primary_name: "Shuttle 2", primary_free: "1.2 TB free", primary_folder: "/media/Shuttle 2/Feature"})
        const card = part("PrimaryCard").item
        compare([card.name, card.detail, card.location], ["Shuttle 2", "1.2 TB free", "/media/Shuttle 2/Feature"])
        state({primary_free: ""})
        compare(card.detail, "")
    }

    function test_highlights_data() {
        return [
            {tag: "card", make: "DestinationCard", fill: () => [Theme.surface_2, Theme.accent_soft], border: () => [Theme.border_strong, Theme.accent]},
            {tag: "drop hint", make: "DropHint", fill: () => ["#00000000", Theme.accent_soft], border: () => [Theme.border_strong, Theme.accent]},
            {tag: "source card", make: "SourceCard", fill: () => [Theme.surface_2, Theme.accent_soft], border: () => [Theme.border_strong, Theme.accent]},
        ]
    }
    function test_highlights(data) {
        const item = Qt.createQmlObject("import Reelwarden; " + data.make + " { width: 300; height: 120 }", window.contentItem)
        for (const lit of [false, true]) {
            item.highlighted = lit
            compare(item.color, data.fill()[lit ? 1 : 0])
            compare(item.border.color, data.border()[lit ? 1 : 0])
            compare(item.border.width, lit ? 2 : 1)
        }
        item.destroy()
    }

    function test_a_volume_drag_lights_the_source_and_primary_hints_only() {
        state({volume_dragging: true})
        verify(part("SourceDropHint").item.highlighted)
        verify(part("PrimaryDropHint").item.highlighted)
        verify(!part("BackupDropHint").item.highlighted)
        compare([part("PrimaryDropHint").item.title, part("BackupDropHint").item.title, part("BackupDropHint").item.height],
                ["Drop a volume here", "No backup drive", 100])
    }

    function test_source_glyphs_data() {
        return [{tag: "drive", kind: SourceKind.Drive, glyph: ["SourceCardDrive"]}, {tag: "card", kind: SourceKind.MemoryCard, glyph: ["SourceCardCard"]},
                {tag: "folder", kind: SourceKind.Folder, glyph: ["SourceCardFolder"]}, {tag: "other", kind: 3, glyph: []}]
    }
    function test_source_glyphs(data) {
        state({has_source: true, source_kind: data.kind})
        compare(active_of(part("SourceCard").item, ["SourceCardDrive", "SourceCardCard", "SourceCardFolder"]), data.glyph)
    }

    function test_source_badges_data() {
        return [
            {tag: "unknown counts", values: {photo_count: -1, video_count: -1, audio_count: -1}, badges: [], row: 4},
            {tag: "no photos", values: {photo_count: 0, video_count: 12, audio_count: 3},
             badges: ["12 video", "3 audio"], row: 28},
            {tag: "all and the clock", values: {photo_count: 1234, video_count: 1, audio_count: 5, clock_warning: ClockLine.ClockOff},
             badges: ["1234 photos", "1 video", "5 audio", "Clock looks off: Shift times…"], row: 28},
            {tag: "clock alone", values: {clock_warning: ClockLine.ClockOff}, badges: ["Clock looks off: Shift times…"], row: 28},
            {tag: "other clock notes", values: {clock_warning: ClockLine.Note, photo_count: 2}, badges: ["2 photos"], row: 28},
        ]
    }
    function test_source_badges(data) {
        state(Object.assign({has_source: true}, data.values))
        settle()
        const card = part("SourceCard").item
        const names = ["SourcePhotosBadge", "SourceVideoBadge", "SourceAudioBadge", "SourceClockBadge"]
        const shown = active_of(card, names).map(name => findChild(card, name).item)
        compare(shown.map(badge => badge.Accessible.name), data.badges)
        compare(findChild(card, "badge_row").height, data.row)
        let x = 0
        for (const badge of shown) {  // packed from the left, 8 px apart
            compare(badge.parent.x, x)
            compare(badge.height, 24)
            x += badge.width + 8
        }
    }

    function test_clock_badge_opens_the_shift_times() {
        state({has_source: true, clock_warning: ClockLine.ClockOff})
        const clock = findChild(part("SourceCard").item, "SourceClockBadge").item
        mouseClick(clock)
        clock.Accessible.pressAction()
        compare(calls(), ["open_time_shift()", "open_time_shift()"])
    }

    function test_new_marker_straddles_the_card() {
        state({has_source: true, source_is_new: true})
        const marker = part("NewMarker")
        compare([marker.x, marker.y, marker.item.height], [24, -10, 20])
    }

    function test_retry_notice() {
        state({uploads_failed: true})
        const retry = part("FailedUploadsNotice").item
        compare(retry.text, "Retry")
        mouseClick(retry)
        retry.Accessible.pressAction()
        compare(calls(), ["retry_uploads()", "retry_uploads()"])
    }

    function rows() { return array(part("TransferPreviewRows").parent.children).filter(child => child.kind !== undefined && child.visible) }

    function test_preview_rows_and_dividers_data() {
        const row = kind => ({kind: kind, label: ["Photos", "Video", "Audio", "Audio"][kind], files: "1 · 1 B",
                              template: "x template", destination: "/d"})
        return [
            {tag: "three", rows: [row(0), row(1), row(2)], heights: [37, 37, 36], icons: ["picture", "video", "waveform"]},
            {tag: "one", rows: [row(1)], heights: [36], icons: ["video"]},
            {tag: "other kind", rows: [row(0), {kind: 7, label: "Other"}], heights: [37, 36], icons: ["picture", "waveform"]},
        ]
    }
    function test_preview_rows_and_dividers(data) {
        state({preview_rows: data.rows})
        settle()
        const shown = rows()
        compare(shown.map(r => r.height), data.heights)
        compare(shown.map(r => findChild(r, "divider").visible), data.heights.map(h => h === 37))
        compare(shown.map(r => findChild(r, "kind_icon").source), data.icons)
        compare(part("PreviewEmptyNote").active, false)
        for (let i = 1; i < shown.length; ++i) compare(shown[i].y, shown[i - 1].y + shown[i - 1].height + 8)
        // a row taken away gives the new last row no divider
        state({preview_rows: data.rows.slice(0, data.rows.length - 1)})
        const fewer = rows()
        if (fewer.length > 0) verify(!findChild(fewer[fewer.length - 1], "divider").visible)
    }

    function test_empty_preview_shows_the_hint() {
        state({plan_hint: "Choose a source: drag a card, drive or folder onto Sources."})
        const note = part("PreviewEmptyNote")
        verify(note.active)
        compare(note.item.text, "Choose a source: drag a card, drive or folder onto Sources.")
        compare(note.item.height, 96)
        state({preview_rows: [{kind: 0, label: "Photos"}]})
        verify(!note.active)
    }

    function test_template_link_by_click_and_accessible_press() {
        state({preview_rows: [{kind: 0, label: "Photos", template: "Photos template"},
                              {kind: 1, label: "Video", template: "Video template"}]})
        const cell = findChild(rows()[1], "template_cell")
        compare([cell.x, cell.width, cell.height], [402, 180, 36])
        compare(cell.Accessible.name, "Video template")
        mouseClick(cell, 170, 30)  // right of the short link text, still in the cell
        cell.Accessible.pressAction()
        compare(calls(), ["edit_template(1)", "edit_template(1)"])
    }

    function test_row_columns() {
        state({preview_rows: [{kind: 0, label: "Photos", files: "1,284 · 3.1 GB", template: "Photos template", destination: "/d"}]})
        const row = rows()[0]
        compare(row.width, window.width - 96)
        const texts = array(row.children).filter(child => child.text !== undefined).map(child => [child.text, child.x])
        compare(texts, [["Photos", 24], ["1,284 · 3.1 GB", 216], ["/d", 598]])
    }

    // Each card's options button names its card: the source, drive or folder, then what it holds or its room.
    function test_option_buttons_name_their_cards() {
        state({has_source: true, source_name: "CARD", source_summary: "2 photos · 12 MB", has_primary: true,
               primary_name: "Shuttle A", primary_free: "1.2 TB free", has_backup: true, backup_name: "SHUTTLE"})
        compare(part("SourceOptionsButton").item.Accessible.description, "CARD, 2 photos · 12 MB")
        compare(part("DestinationOptionsButton").item.Accessible.description, "Shuttle A, 1.2 TB free")
        compare(part("BackupOptionsButton").item.Accessible.description, "SHUTTLE", "a room not read yet is left out")
        state({backup_free: "120 MB free"})
        compare(part("BackupOptionsButton").item.Accessible.description, "SHUTTLE, 120 MB free")
    }

    // "Start ingest" is read with the preview's notes, which a screen reader would not come to otherwise, and a
    // "Check health…" link with the drive its line is about.
    function test_notes_are_read_with_start_and_their_links() {
        state({has_primary: true, primary_name: "Shuttle A", has_backup: true, backup_name: "SHUTTLE",
               left_on_card: "2 files on CARD are no photo, video or audio.",
               destination_warnings: [{destination: Slot.Primary, title: "Primary runs at USB 2 speed", detail: "Check the cable."},
                                      {destination: Slot.Backup, title: "Not enough space on Backup", detail: "2 GB needed, 1 GB free."}]})
        compare(part("start_button").Accessible.description,
                "Not copied: 2 files on CARD are no photo, video or audio. Primary runs at USB 2 speed: Check the cable. "
                + "Not enough space on Backup: 2 GB needed, 1 GB free.")
        const health = part("HealthWarnings")
        compare(findChild(health.itemAt(0), "link").Accessible.description, "Shuttle A, Primary runs at USB 2 speed: Check the cable.")
        compare(findChild(health.itemAt(1), "link").Accessible.description,
                "SHUTTLE, Not enough space on Backup: 2 GB needed, 1 GB free.")
        state({has_backup: false, left_on_card: "", destination_warnings: []})
        compare(part("start_button").Accessible.description,
                "No backup: Only one copy will exist after ingest. Drop a volume on Backup to add a second.")
    }

    // A status message, a refusal at Start among them, is said as it comes.
    function test_status_message_is_said() {
        state({status_text: "Not enough space on the destination: 2 GB needed, 1 GB free."})
        const said = findChild(part("StatusNote").item, "StatusAnnouncement")
        compare(said.Accessible.role, Accessible.Notification)
        compare(said.Accessible.name, "Not enough space on the destination: 2 GB needed, 1 GB free.")
        tryVerify(() => said.visible, 3000, "said")
    }

    // A slot's card changed while the window shows is said as chosen, and so is one removed; not in the window's
    // first second, which its first control reads.
    function test_a_choice_is_heard_as_made() {
        const heard = findChild(part("BackupHeard"), "said")
        state({has_backup: true, backup_name: "Shuttle B"})
        compare(heard.text, "", "a change as the window opens is not a choice")
        wait(1000)
        state({has_backup: true, backup_name: "SHUTTLE"})
        compare(heard.text, "Backup: SHUTTLE")
        tryVerify(() => heard.visible, 3000, "said")
        state({has_backup: false})
        compare(heard.text, "Backup removed")
        verify(!heard.visible, "to be said anew")
        tryVerify(() => heard.visible, 3000, "said")
    }

    // The source is said as the window opens, the card a mount brings with it too, wherever the keyboard is.
    function test_the_source_is_said_as_the_window_opens() {
        const heard = findChild(part("SourceHeard"), "said")
        state({has_source: true, source_name: "CARD"})
        compare(heard.text, "Source: CARD", "the card that comes as the window opens")
        tryVerify(() => heard.visible, 3000, "said")
        window.visible = false
        tryVerify(() => !heard.visible, 1000)
        state({source_name: "CARD 2"})
        window.visible = true
        tryCompare(heard, "text", "Source: CARD 2", 1000, "the source held as the window shows again")
        tryVerify(() => heard.visible, 3000, "said")
        const backup = findChild(part("BackupHeard"), "said")
        wait(1000)
        verify(!backup.visible, "a destination is not said as the window opens")
    }
}
