import QtQuick
import QtTest
import Reelwarden
import ReelwardenTest

// The lines under the Transfer preview and the footer's status note, over the real window state.
TestCase {
    id: test
    name: "WarningLines"
    when: windowShown
    visible: true
    width: 900
    height: 300

    Column {
        id: host
        width: 800
        ClockWarning { id: clock; width: host.width }
        DeviceOverlapWarning { id: overlap; width: host.width }
        BackupWarning { id: backup; width: host.width }
        LeftOnCardWarning { id: left_on_card; width: host.width }
        CaptureDatesNote { id: capture_dates; width: host.width }
        Repeater {
            id: health
            model: IngestWindowState.destination_warnings
            HealthWarning { width: host.width }
        }
        PreviewErrorNote { id: error_note; width: host.width }
        StatusNote { id: status_note; width: host.width }
    }

    function init() {
        IngestFixture.reset()
        StylePalette.set_color_scheme(2)
    }

    function part(line, name) { return findChild(line, name) }

    function test_clock_appearance_data() {
        return [
            {tag: "alert", kind: ClockLine.ClockOff, icon: "warning", icon_color: "#8F5F00", title_color: "#8F5F00"},
            {tag: "notice", kind: ClockLine.Note, icon: "clock", icon_color: "#5F5F64", title_color: "#1D1D1F"},
            {tag: "kind of no name", kind: 3, icon: "clock", icon_color: "#5F5F64", title_color: "#1D1D1F"},
        ]
    }
    function test_clock_appearance(data) {
        IngestFixture.set({clock_warning: data.kind, clock_title: "Clock looks off", clock_detail: "A7 · 3 h ahead"})
        compare(part(clock, "icon").source, data.icon)
        compare(part(clock, "icon").color, Qt.color(data.icon_color))
        compare(part(clock, "title").color, Qt.color(data.title_color))
        compare(part(clock, "title").text, "Clock looks off")
        compare(part(clock, "message").text, "A7 · 3 h ahead")
        compare(part(clock, "message").color, Qt.color("#5F5F64"))
        compare(part(clock, "link").text, "Shift times…")
    }

    function test_colours_follow_the_scheme_in_place() {
        IngestFixture.set({clock_warning: ClockLine.ClockOff, clock_title: "Clock looks off"})
        const title = part(clock, "title")
        StylePalette.set_color_scheme(1)
        compare(title.color, Qt.color("#D29922"))
        compare(part(clock, "message").color, Qt.color("#B5B5BA"))
        compare(part(clock, "link").children[0].color, Qt.color("#3D8BFD"))
        compare(part(clock, "title"), title)
    }

    // Each link calls once per click and once per accessible press, with its argument.
    function test_links_call_once_data() {
        return [
            {tag: "clock", line: () => clock, call: "open_time_shift()"},
            {tag: "overlap", line: () => overlap, call: "open_time_shift()"},
            {tag: "primary health", line: () => health.itemAt(0), call: "check_health(" + Slot.Primary + ")"},
            {tag: "backup health", line: () => health.itemAt(1), call: "check_health(" + Slot.Backup + ")"},
        ]
    }
    function test_links_call_once(data) {
        IngestFixture.set({clock_warning: ClockLine.Note, device_warning: "A7 and ZV-1 don't overlap",
                           destination_warnings: [{destination: Slot.Primary, title: "Primary runs at USB 2 speed", detail: "Check the cable."},
                                                  {destination: Slot.Backup, title: "Not enough space on Backup", detail: "9 GB needed, 2 GB free."}]})
        waitForRendering(host)  // the column places the new lines on its next polish
        const line = data.line()
        const link = part(line, "link")
        compare(link.Accessible.role, Accessible.Button)
        mouseClick(link)
        compare(IngestFixture.calls, [data.call])
        link.Accessible.pressAction()
        compare(IngestFixture.calls, [data.call, data.call])
        mouseClick(part(line, "title"))
        mouseClick(part(line, "message"))
        compare(IngestFixture.calls.length, 2)
    }

    function test_health_rows_show_their_entries() {
        IngestFixture.set({destination_warnings: [{destination: Slot.Backup, title: "Backup is FAT32", detail: "It can't store files over 4 GB; the largest here is 5.2 GB."}]})
        compare(health.count, 1)
        compare(part(health.itemAt(0), "title").text, "Backup is FAT32")
        compare(part(health.itemAt(0), "message").text, "It can't store files over 4 GB; the largest here is 5.2 GB.")
        compare(part(health.itemAt(0), "link").text, "Check health…")
    }

    function test_backup_texts_data() {
        return [
            {tag: "no backup", has_backup: false, note: "", title: "No backup",
             message: "Only one copy will exist after ingest. Drop a volume on Backup to add a second."},
            {tag: "no backup, a stale note", has_backup: false, note: "Doesn't protect against the drive failing or being lost.",
             title: "No backup", message: "Only one copy will exist after ingest. Drop a volume on Backup to add a second."},
            {tag: "same drive", has_backup: true, note: "Doesn't protect against the drive failing or being lost.",
             title: "Backup is on the same drive as Primary", message: "Doesn't protect against the drive failing or being lost."},
        ]
    }
    function test_backup_texts(data) {
        IngestFixture.set({has_backup: data.has_backup, backup_warning: data.note})
        compare(part(backup, "title").text, data.title)
        compare(part(backup, "message").text, data.message)
        compare(part(backup, "title").color, Qt.color("#8F5F00"))
        verify(!part(backup, "link").visible)
    }

    // A narrow line elides its texts and keeps its link whole at the right end, on one line.
    function test_narrow_line_keeps_its_link() {
        IngestFixture.set({device_warning: "A7 and ZV-1 don't overlap: 09:12–11:40 vs. 14:02–15:30 on 05-03-2024 (+2 more)"})
        host.width = 320
        const link = part(overlap, "link")
        const message = part(overlap, "message")
        compare(link.x + link.width, overlap.width)
        compare(link.width, Math.ceil(link.children[0].implicitWidth))
        verify(message.truncated)
        verify(message.x + message.width <= link.x - 8)
        compare(overlap.height, 4 + Math.max(16, part(overlap, "title").implicitHeight))
        host.width = 800
    }

    function test_files_left_on_the_card() {
        IngestFixture.set({left_on_card: "2 files stay on EOS_DIGITAL, as no photo, video or audio: 2 CTG"})
        compare(part(left_on_card, "title").text, "Not copied")
        compare(part(left_on_card, "message").text, "2 files stay on EOS_DIGITAL, as no photo, video or audio: 2 CTG")
        verify(!part(left_on_card, "link").visible)
    }

    function test_capture_dates_from_the_files() {
        IngestFixture.set({capture_dates_title: "ExifTool is missing", capture_dates_note: "Capture dates are the files' own dates."})
        compare(part(capture_dates, "title").text, "ExifTool is missing")
        compare(part(capture_dates, "title").color, Qt.color("#8F5F00"))
        compare(part(capture_dates, "message").text, "Capture dates are the files' own dates.")
        verify(!part(capture_dates, "link").visible)
    }

    function test_error_and_status_notes() {
        IngestFixture.set({template_error: "Video folder template: unknown token {bogus}", status_text: "An ingest is already running."})
        compare(error_note.text, "Video folder template: unknown token {bogus}")
        compare(error_note.color, Qt.color("#C62828"))
        compare(status_note.text, "An ingest is already running.")
        compare(status_note.color, Qt.color("#1D1D1F"))
        StylePalette.set_color_scheme(1)
        compare(error_note.color, Qt.color("#FF6B5E"))
        compare(status_note.color, Qt.color("#F2F2F7"))
    }
}
