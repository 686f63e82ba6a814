import QtQuick
import QtTest
import Reelwarden
import ReelwardenTest

IngestWindowCase {
    name: "IngestFrame"

    readonly property var parts: [
        "FailedUploadsNotice", "SourceDropHint", "SourceCard", "SourceOptionsButton", "NewMarker",
        "VolumeRows", "PrimaryDropHint", "PrimaryCard", "DestinationOptionsButton", "BackupDropHint",
        "BackupCard", "BackupOptionsButton", "PreviewEmptyNote", "TransferPreviewRows", "PreviewErrorNote",
        "ClockWarning", "DeviceOverlapWarning", "BackupWarning", "HealthWarnings", "StatusNote",
        "TransferOptionsPopup", "TemplatePopup", "HealthCheckPopup", "ShiftTimesPopup"]

    // A conditional part exists while its Loader is active; a repeated part counts its rows.
    function present(name) {
        const item = part(name)
        return item.count !== undefined ? item.count : (item.active ? 1 : 0)
    }

    function test_dynamic_parts_data() {
        const volume = {key: "/media/a", name: "A", label: "A", detail: "1 GB free"}
        const row = {kind: 0, label: "Photos", files: "1 · 1 B", template: "Photos template"}
        return [
            {tag: "nothing chosen", values: {},
             present: {SourceDropHint: 1, PrimaryDropHint: 1, BackupDropHint: 1, PreviewEmptyNote: 1, BackupWarning: 1}},
            {tag: "everything chosen", values: {
                 uploads_failed: true, has_source: true, source_is_new: true, has_primary: true, has_backup: true,
                 volumes: [volume, {key: "acc-1", name: "Cloud", label: "Cloud", cloud: true}], preview_rows: [row, row],
                 template_error: "Photos folder template: bad", clock_warning: ClockLine.ClockOff, device_warning: "A and B don't overlap",
                 backup_warning: "Doesn't protect against the drive failing or being lost.",
                 destination_warnings: [{destination: Slot.Primary, title: "Primary runs at USB 2 speed"}],
                 status_text: "That account is already Primary.", options_open: true, template_open: true,
                 health_open: true, time_shift_open: true},
             present: {FailedUploadsNotice: 1, SourceCard: 1, SourceOptionsButton: 1, NewMarker: 1, VolumeRows: 2,
                       PrimaryCard: 1, DestinationOptionsButton: 1, BackupCard: 1, BackupOptionsButton: 1,
                       TransferPreviewRows: 2, PreviewErrorNote: 1, ClockWarning: 1, DeviceOverlapWarning: 1,
                       BackupWarning: 1, HealthWarnings: 1, StatusNote: 1, TransferOptionsPopup: 1,
                       TemplatePopup: 1, HealthCheckPopup: 1, ShiftTimesPopup: 1}},
            {tag: "new marker needs a source", values: {source_is_new: true},
             present: {SourceDropHint: 1, PrimaryDropHint: 1, BackupDropHint: 1, PreviewEmptyNote: 1, BackupWarning: 1}},
            {tag: "backup without warning, other clock notes", values: {has_backup: true, clock_warning: ClockLine.Note},
             present: {SourceDropHint: 1, PrimaryDropHint: 1, BackupCard: 1, BackupOptionsButton: 1,
                       PreviewEmptyNote: 1, ClockWarning: 1}},
            {tag: "negative clock, blank strings are text", values: {clock_warning: -1, device_warning: " ", status_text: " "},
             present: {SourceDropHint: 1, PrimaryDropHint: 1, BackupDropHint: 1, PreviewEmptyNote: 1,
                       DeviceOverlapWarning: 1, BackupWarning: 1, StatusNote: 1}},
        ]
    }
    function test_dynamic_parts(data) {
        state(data.values)
        for (const name of parts)
            compare(present(name), data.present[name] || 0, name)
    }

    function test_escape_data() {
        return [
            {tag: "health and options open", values: {health_open: true, options_open: true}, call: "close_health()"},
            {tag: "options and template open", values: {options_open: true, template_open: true}, call: "close_options(false)"},
            {tag: "template and shift open", values: {template_open: true, time_shift_open: true}, call: "close_template(false)"},
            {tag: "shift times open", values: {time_shift_open: true}, call: "close_time_shift(false)"},
            {tag: "nothing open", values: {}, call: "close()"},
        ]
    }
    function test_escape(data) {
        state(data.values)
        keyClick(Qt.Key_Escape)
        compare(calls(), [data.call])
    }

    function test_escape_from_the_project_field_and_other_keys_pass() {
        const field = findChild(part("project_field"), "input")
        mouseClick(field)
        verify(field.activeFocus)
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_A)
        compare(calls(), ["project_changed()"])
        compare(IngestWindowState.project_name, "a")
        keyClick(Qt.Key_Escape)
        compare(calls(), ["project_changed()", "close()"])
    }

    function test_start_button_data() {
        const ready = {has_source: true, has_primary: true, preview_rows: [{kind: 1, label: "Video"}],
                       template_error: "", busy: false}
        const without = (name, value) => { const v = Object.assign({}, ready); v[name] = value; return v }
        return [
            {tag: "ready", values: ready, enabled: true},
            {tag: "ready with a backup", values: Object.assign({has_backup: true}, ready), enabled: true},
            {tag: "no source", values: without("has_source", false), enabled: false},
            {tag: "no primary", values: without("has_primary", false), enabled: false},
            {tag: "no preview row", values: without("preview_rows", []), enabled: false},
            {tag: "template error", values: without("template_error", "Video Rename as: bad"), enabled: false},
            {tag: "busy", values: without("busy", true), enabled: false},
        ]
    }
    function test_start_button(data) {
        state(data.values)
        const start = part("start_button")
        compare(start.enabled, data.enabled)
        mouseClick(start)
        compare(calls(), data.enabled ? ["start()"] : [])
    }

    // Space on "Start ingest" keeps the keyboard there while the ingest is prepared: the button reads
    // "Preparing…", says the preparation's words as its description and starts nothing again; it is
    // "Start ingest" once more when the preparation ends.
    function test_start_button_keeps_the_keyboard_while_preparing() {
        state({has_source: true, has_primary: true, preview_rows: [{kind: 1, label: "Video"}], template_error: "",
               busy: false})
        const start = part("start_button")
        start.forceActiveFocus()
        keyClick(Qt.Key_Space)
        compare(calls(), ["start()"])
        state({busy: true, status_text: "Preparing DCIM\u2026"})
        verify(start.activeFocus, "the keyboard stays on the button while the ingest is prepared")
        verify(start.enabled)
        compare(start.Accessible.name, "Preparing\u2026")
        compare(start.Accessible.description, "Preparing DCIM\u2026")
        state({status_text: "Reading the capture dates\u2026"})
        compare(start.Accessible.description, "Reading the capture dates\u2026")
        keyClick(Qt.Key_Space)
        mouseClick(start)
        compare(calls(), ["start()"], "a second press while preparing starts nothing")
        state({busy: false})
        compare(start.Accessible.name, "Start ingest")
        verify(start.activeFocus)
    }

    function test_geometry_data() {
        return [{tag: "1280", width: 1280, side: 384, volumes: 510}, {tag: "1000", width: 1000, side: 300, volumes: 398}]
    }
    function test_geometry(data) {
        window.width = data.width
        settle()
        const sources = part("sources"), volumes = part("volumes"), destinations = part("destinations")
        compare(sources.width, data.side)
        compare(volumes.x, data.side + 1)
        compare(volumes.width, data.volumes)
        compare(destinations.x, data.side + 1 + data.volumes + 1)
        compare(destinations.width, data.side)
        const origin = item => item.mapToItem(window.contentItem, 0, 0)
        const source_slot = part("source_slot"), primary_slot = part("primary_slot"), backup_slot = part("backup_slot")
        compare(source_slot.width, data.side - 48)
        compare(source_slot.height, 140)
        compare(origin(source_slot).x, 24)
        compare(primary_slot.width, data.side - 48)
        compare(primary_slot.height, 120)
        compare(backup_slot.height, 100)
        compare(origin(primary_slot).x, destinations.x + 24)
        compare(origin(source_slot).y, origin(primary_slot).y)  // the slots line up
        const tile = part("ChooseFolderTile")
        compare(tile.width, 142)
        compare(tile.height, 128)
        compare(origin(tile).x, volumes.x + 24)  // no volume: the tile comes first
        const header = part("table_header")
        compare(header.width, window.width - 96)
        compare([part("header_type").x, part("header_files").x, part("header_template").x, part("header_destination").x],
                [0, 216, 402, 598])
        compare([part("header_type").width, part("header_files").width, part("header_template").width],
                [200, 170, 180])
        compare(part("header_destination").width, window.width - 96 - 598)
        compare(origin(header).x, 48)
    }

    function test_window_size_limits() {
        compare(window.minimumWidth, 1000)
        compare(window.minimumHeight, 660)
        compare(window.height, 840)
    }

    // Made smaller than its least size (scale 2 on a 1280 × 800 screen), the window keeps its layout
    // at 1000 × 660 and scrolls it; a control the keyboard goes to is scrolled into view.
    function test_a_window_smaller_than_its_least_size_scrolls() {
        const scroll = part("IngestScroll")
        verify(!scroll.interactive, "nothing scrolls at the window's own size")
        const row = {kind: 0, label: "Photos", files: "1 · 1 B", template: "Photos template"}
        state({has_source: true, has_primary: true, preview_rows: [row]})
        window.minimumWidth = 0
        window.minimumHeight = 0
        window.width = 638
        window.height = 373
        tryVerify(() => scroll.interactive && scroll.width === 638)
        compare(part("key_scope").width, 1000)
        compare(part("key_scope").height, 660)
        verify(findChild(scroll, "DownMark").visible && findChild(scroll, "AcrossMark").visible)
        const start = part("start_button")
        verify(start.enabled)
        start.forceActiveFocus()
        verify(start.activeFocus)
        tryVerify(() => {
            const at = start.mapToItem(scroll, 0, 0)
            return at.x >= 0 && at.y >= 0 && at.x + start.width <= scroll.width && at.y + start.height <= scroll.height
        }, 2000, "Start ingest scrolled into view")
    }

    function test_tiles_wrap_onto_a_second_row() {
        const volumes = []
        for (let i = 0; i < 4; ++i) volumes.push({key: "/media/v" + i, name: "V" + i, label: "V" + i, detail: "1 GB free"})
        state({volumes: volumes})
        window.width = 1000
        settle()
        const tile = part("ChooseFolderTile")
        const first = part("volume:/media/v0")
        // 398 - 48 px hold two 124 px tiles: each further row starts 144 px lower
        compare(part("volume:/media/v2").y, first.y + 144)
        compare(part("volume:/media/v1").y, first.y)
        compare(tile.y, first.y + 288)
    }

    function test_header_note_jobs_dot_and_replace_hint() {
        state({source_detail: "212.4 GB used", jobs_active: false})
        compare(part("source_detail").text, "212.4 GB used")
        compare(part("jobs_dot").color, Qt.rgba(0, 0, 0, 0))
        compare(part("jobs_dot").border.width, 1.5)
        state({jobs_active: true})
        compare(part("jobs_dot").color, Theme.accent)
        compare(part("jobs_dot").border.width, 0)
        compare(part("replace_hint").text, "")
        state({has_source: true})
        compare(part("replace_hint").text, "Dropping another source replaces this one.")
    }

    function test_close_button_keeps_the_window() {
        window.close()
        compare(calls(), ["close_requested()"])
        verify(window.visible)
    }

    // Tab goes through every control in reading order: the source card, the tiles, the destination
    // cards, the preview and the footer, and round again.
    function test_tab_visits_the_controls_in_reading_order() {
        state({has_source: true, has_primary: true, has_backup: true,
               volumes: [{key: "/media/a", name: "A", label: "A", detail: "1 GB free"}],
               preview_rows: [{kind: 0, label: "Photos", files: "1 · 1 B", template: "Photos template"}]})
        settle()
        tryCompare(window, "active", true)
        wait(0)  // past the window's own opening
        const name = () => window.activeFocusItem ? window.activeFocusItem.Accessible.name : ""
        part("key_scope").forceActiveFocus()
        for (let i = 0; i < 12 && name() !== "Source options"; ++i) keyClick(Qt.Key_Tab)
        const reached = [name()]
        for (let i = 0; i < 11; ++i) {
            keyClick(Qt.Key_Tab)
            reached.push(name())
        }
        compare(reached, ["Source options", "A", "Choose folder…", "Destination options", "Backup options", "Project",
                          "Photos template", "Transfer options…", "Start ingest", "Source options", "A",
                          "Choose folder…"])
    }

    // The window opens with the keyboard on its first control.
    function test_the_window_opens_on_its_first_control() {
        state({has_source: true, has_primary: true})
        const opened = Qt.createComponent("qrc:/Reelwarden/ui/ingest/IngestWindow.qml").createObject(null, {visible: true})
        verify(opened !== null)
        opened.requestActivate()
        tryVerify(() => opened.activeFocusItem && opened.activeFocusItem.Accessible.name === "Source options", 1000,
                  "the first control has the keyboard")
        opened.destroy()
    }
}
