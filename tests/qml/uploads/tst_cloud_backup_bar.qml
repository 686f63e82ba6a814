import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "CloudBackupBar"
    when: windowShown
    visible: true
    width: 800
    height: 640

    // A scrolled list stands in for the contact sheet under the bar.
    ListView {
        id: sheet
        anchors.fill: parent
        model: 200
        delegate: Rectangle { width: 800; height: 40; color: index % 2 ? "#ddd" : "#eee" }
    }
    CloudBackupBar {
        id: bar
        x: 420
        y: 48
        height: 592
    }

    function part(name) { return findChild(bar, name) }

    function init() {
        StylePalette.set_color_scheme(2)
        Fixture.set_rows([])
        UploadsPanelState.status_kind = Tone.Idle
        UploadsPanelState.show_progress = false
        UploadsPanelState.paused = false
        UploadsPanelState.can_pause = false
        UploadsPanelState.selected_tab = 0
        UploadsPanelState.empty_list_text = "Nothing waiting to upload."
        Fixture.clear_calls()
        sheet.contentY = 0
    }

    function test_card_by_state_data() {
        return [{ tag: "uploading", state: Tone.Busy, border: "#D1D1D1", title: "#0A5FC7", tone: Tone.Busy },
                { tag: "uploaded", state: Tone.Success, border: "#D1D1D1", title: "#1A7F37", tone: Tone.Success },
                { tag: "paused", state: Tone.Warning, border: "#8F5F00", title: "#8F5F00", tone: Tone.Warning },
                { tag: "failed", state: Tone.Error, border: "#C62828", title: "#C62828", tone: Tone.Error },
                { tag: "nothing", state: Tone.Idle, border: "#D1D1D1", title: "#1D1D1F", tone: Tone.Busy }]
    }
    function test_card_by_state(data) {
        UploadsPanelState.status_kind = data.state
        UploadsPanelState.show_progress = true
        verify(Qt.colorEqual(part("CloudBackupCard").border.color, data.border))
        verify(Qt.colorEqual(part("CloudBackupTitle").color, data.title))
        const progress = part("CloudBackupProgress")
        compare(progress.item.children[0].tone, data.tone)
        tryCompare(progress, "height", 14)
        UploadsPanelState.show_progress = false
        verify(!part("CloudBackupProgress").item)
    }

    function test_dark_border_of_a_failure() {
        UploadsPanelState.status_kind = Tone.Error
        StylePalette.set_color_scheme(1)
        verify(Qt.colorEqual(part("CloudBackupCard").border.color, "#FF6B5E"))
    }

    function test_note_and_list_swap() {
        const note = part("CloudBackupNote")
        const list = part("CloudBackupList")
        verify(note.item && !list.item)
        compare(note.item.text, "Nothing waiting to upload.")
        UploadsPanelState.empty_list_text = "No failed uploads."
        compare(note.item.text, "No failed uploads.")
        Fixture.set_rows([{ name: "a.mov", status: "Waiting" }])
        verify(!note.item && list.item)
        Fixture.set_rows([])
        verify(note.item && !list.item)
    }

    function test_tab_pick_writes_the_tab_then_refreshes() {
        UploadsPanelState.counters = ["Remaining 3", "Failed 1", "Uploaded 2"]
        const tabs = part("CloudBackupTabs")
        const failed = findChild(tabs, "Tab1")
        wait(50)  // the strip lays the new titles out
        mouseClick(failed)
        compare(UploadsPanelState.selected_tab, 1)
        compare(Fixture.calls, ["refresh"])
        compare(failed.Accessible.name, "Failed 1")
    }

    function test_resume_or_pause() {
        verify(!part("ResumeButton").item)
        const pause = part("PauseButton").item
        verify(!pause.enabled)
        mouseClick(pause)
        compare(Fixture.calls, [])
        UploadsPanelState.can_pause = true
        mouseClick(pause)
        compare(Fixture.calls, ["pause"])
        UploadsPanelState.paused = true
        verify(!part("PauseButton").item)
        mouseClick(part("ResumeButton").item)
        compare(Fixture.calls, ["pause", "resume"])
    }

    function test_close_and_footer_actions() {
        mouseClick(part("CloudBackupClose"))
        part("CloudBackupClose").Accessible.pressAction()
        mouseClick(part("CloudSettingsLink"))
        UploadsPanelState.can_retry = false
        mouseClick(part("RetryButton"))
        UploadsPanelState.can_retry = true
        UploadsPanelState.can_cancel_all = true
        mouseClick(part("RetryButton"))
        mouseClick(part("CancelAllButton"))
        compare(Fixture.calls, ["toggle_panel", "toggle_panel", "open_cloud_settings", "retry_failed", "cancel_all"])
    }

    function test_wheel_over_the_bar_does_not_scroll_the_sheet() {
        mouseWheel(bar, 200, 560, 0, -360)
        wait(50)
        compare(sheet.contentY, 0)
        mouseWheel(sheet, 100, 300, 0, -360)
        tryVerify(() => sheet.contentY > 0, 2000, "the sheet itself still scrolls")
    }

    // The detail wraps inside the card's 316 px, and the card grows with it, pushing the tabs down.
    function test_long_detail_grows_the_card() {
        UploadsPanelState.status_detail = "Waiting for the network."
        const card = part("CloudBackupCard")
        const tabs = part("CloudBackupTabs")
        const detail = part("CloudBackupDetail")
        wait(50)
        const short_height = card.height
        const short_tabs_y = tabs.y
        UploadsPanelState.status_detail = "The bucket answered that the access key is not valid for this account. "
            + "Enter the key again in the cloud settings, then press Retry to send the files that failed."
        tryVerify(() => detail.lineCount >= 3, 1000, "the long detail wraps")
        compare(detail.width, 316)
        tryVerify(() => card.height >= short_height + 2 * 14, 1000, "the card grows with the detail")
        compare(tabs.y - short_tabs_y, card.height - short_height)
    }

    // The progress line keeps its total: beside it the time left when both fit, else under it; the
    // link to the cloud settings is drawn whole over the buttons, whichever of Pause and Resume shows.
    function test_progress_line_and_link_are_drawn_whole_data() {
        return [{ tag: "short", aside: "2 files left", one_line: true },
                { tag: "long", aside: "less than a minute left", one_line: false }]
    }
    function test_progress_line_and_link_are_drawn_whole(data) {
        UploadsPanelState.status_kind = Tone.Busy
        UploadsPanelState.stats_text = "118 of 264 files · 1.2 GB of 2.6 GB"
        UploadsPanelState.stats_aside_text = data.aside
        const stats = part("CloudBackupStats")
        const aside = part("CloudBackupStatsAside")
        wait(50)
        verify(!stats.truncated)
        verify(!aside.truncated)
        compare(stats.width, stats.implicitWidth)
        compare(aside.width, aside.implicitWidth)
        verify(aside.x + aside.width <= 316)
        if (data.one_line) {
            compare(aside.y, stats.y)
            verify(aside.x >= stats.x + stats.width + 8)
        } else {
            verify(aside.y >= stats.y + stats.height)
        }
        for (const paused of [false, true]) {
            UploadsPanelState.paused = paused
            wait(20)
            const link = part("CloudSettingsLink")
            verify(!link.truncated)
            compare(link.width, link.implicitWidth)
            const buttons = part("CancelAllButton").parent
            verify(link.mapToItem(bar, 0, 0).y + link.height <= buttons.mapToItem(bar, 0, 0).y)
            verify(buttons.mapToItem(bar, buttons.width, 0).x <= bar.width - 16 + 0.5)
        }
    }

    // What assistive technology sees: the texts, the close button, the tab list and the footer's
    // buttons, whose actions are the clicks' own.
    function test_accessible_parts() {
        UploadsPanelState.destination_text = "S3-compatible · bkt"
        const heading = findChild(bar, "CloudBackupDestination").parent.children[0]
        compare(heading.Accessible.role, Accessible.StaticText)
        compare(heading.Accessible.name, "Cloud backup")
        compare(part("CloudBackupDestination").Accessible.role, Accessible.StaticText)
        compare(part("CloudBackupDestination").Accessible.name, "S3-compatible · bkt")
        compare(part("CloudBackupClose").Accessible.role, Accessible.Button)
        compare(part("CloudBackupClose").Accessible.name, "Close")
        compare(part("CloudBackupTabs").Accessible.role, Accessible.PageTabList)
        compare(part("CloudSettingsLink").Accessible.role, Accessible.Button)
        compare(part("CloudSettingsLink").Accessible.name, "Cloud settings…")
        for (const name of ["CancelAllButton", "RetryButton"]) {
            compare(part(name).Accessible.role, Accessible.Button)
            compare(part(name).Accessible.name, part(name).text)
        }
        compare(part("PauseButton").item.Accessible.name, "Pause")
        part("CloudSettingsLink").Accessible.pressAction()
        UploadsPanelState.can_retry = true
        part("RetryButton").Accessible.pressAction()
        UploadsPanelState.can_retry = false
        part("RetryButton").Accessible.pressAction()
        compare(Fixture.calls, ["open_cloud_settings", "retry_failed"])
    }
}
