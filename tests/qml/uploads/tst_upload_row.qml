import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "UploadRow"
    when: windowShown
    visible: true
    width: 400
    height: 300

    UploadRow { id: row; width: 348 }
    // The control after the rows, as the panel's next Tab stop.
    Rectangle { id: after_rows; y: 80; width: 20; height: 20; activeFocusOnTab: true }

    function part(name) { return findChild(row, name) }

    function init() {
        StylePalette.set_color_scheme(2)
        Fixture.clear_calls()
        row.detail = ""
        row.active = false
        row.dismissable = false
    }

    function test_row_by_state_data() {
        return [{ tag: "waiting", state: UploadState.Waiting, back: "transparent", glyph: Tone.Idle, separator: true, progress: false, filler: true },
                { tag: "uploading", state: UploadState.Uploading, back: "#E3EEFC", glyph: Tone.Busy, separator: false, progress: true, filler: false },
                { tag: "paused", state: UploadState.Paused, back: "#F0F0F0", glyph: Tone.Warning, separator: false, progress: true, filler: false },
                { tag: "failed", state: UploadState.Failed, back: "transparent", glyph: Tone.Error, separator: true, progress: false, filler: true },
                { tag: "uploaded", state: UploadState.Uploaded, back: "transparent", glyph: Tone.Success, separator: true, progress: false, filler: true }]
    }
    function test_row_by_state(data) {
        row.state = data.state
        const background = part("UploadRowBackground")
        if (data.back === "transparent") compare(background.color.a, 0)
        else verify(Qt.colorEqual(background.color, data.back))
        compare(part("UploadRowGlyph").tone, data.glyph)
        compare(part("UploadRowSeparator").visible, data.separator)
        compare(part("UploadRowProgress").active, data.progress)
        compare(part("UploadRowFiller").visible, data.filler)
        verify(!part("UploadRowDetail").active)
        if (data.progress)
            compare(part("UploadRowProgress").item.tone, data.state === UploadState.Paused ? Tone.Warning : Tone.Busy)
        row.detail = "account disconnected"
        // A failure's reason goes under its status; any other detail stays on the status line.
        compare(part("UploadRowDetail").active, data.state !== UploadState.Failed)
        compare(part("UploadRowReason").visible, data.state === UploadState.Failed)
        compare(part("UploadRowFiller").visible, data.state === UploadState.Failed)
    }

    // A failed upload's reason is drawn whole: it wraps under the status and the row grows with it.
    function test_a_long_reason_grows_the_row() {
        row.state = UploadState.Failed
        row.detail = "The bucket answered AccessDenied (HTTP 403): the access key may not write to this bucket. "
            + "Check the key's permissions in Cloud settings…"
        const reason = part("UploadRowReason")
        tryVerify(() => reason.lineCount >= 2, 1000, "the reason wraps")
        verify(!reason.truncated)
        verify(reason.x + reason.width <= row.width)
        verify(reason.y >= part("UploadRowGlyph").y + part("UploadRowGlyph").height)
        compare(row.height, reason.y + reason.implicitHeight + 8)
        verify(row.height > 60)
        compare(part("UploadRowBackground").height, row.height)
        compare(part("UploadRowSeparator").y, row.height - 1)
        row.state = UploadState.Waiting
        compare(row.height, 60)
    }

    function test_cross_only_while_active_and_cancel_passes_the_id() {
        row.state = UploadState.Uploading
        row.job_id = 8589934592  // 2^33: the whole job id reaches the cancel
        verify(!part("CancelUploadButton").item)
        row.active = true
        const cross = part("CancelUploadButton").item
        verify(cross)
        compare(cross.Accessible.name, "Cancel upload")
        mouseClick(cross)
        compare(Fixture.calls, ["cancel_uploads 8589934592"])
    }

    // A refused abort's row offers Dismiss, named for assistive technology, which a click, Space or Enter
    // operates with the whole id of the cancelled job; no other row has it.
    function test_dismiss_only_on_a_refused_abort_and_it_passes_the_id() {
        row.state = UploadState.Failed
        row.name = "clip.mov"
        row.detail = "Parts left in the bucket: the provider aborts no uploads"
        row.job_id = 8589934593
        verify(!part("UploadRowDismiss").item)
        row.dismissable = true
        const dismiss = part("UploadRowDismiss").item
        verify(dismiss)
        compare(dismiss.Accessible.name, "Dismiss")
        compare(dismiss.Accessible.description, "Leave the parts of clip.mov in the bucket")
        verify(dismiss.activeFocusOnTab)
        verify(dismiss.x + dismiss.width <= row.width - 12, "inside the row")
        mouseClick(dismiss)
        dismiss.forceActiveFocus()
        keyClick(Qt.Key_Space)
        dismiss.forceActiveFocus()  // the keyboard moved on; this fake keeps the row
        keyClick(Qt.Key_Return)
        compare(Fixture.calls, ["dismiss_abort 8589934593", "dismiss_abort 8589934593", "dismiss_abort 8589934593"])
    }

    // Dismissing by keys hands the keyboard on before the row goes, so it is never left on nothing.
    function test_dismiss_by_keys_moves_the_keyboard_on() {
        row.state = UploadState.Failed
        row.job_id = 7
        row.dismissable = true
        const dismiss = part("UploadRowDismiss").item
        dismiss.forceActiveFocus()
        keyClick(Qt.Key_Space)
        compare(Fixture.calls, ["dismiss_abort 7"])
        verify(after_rows.activeFocus, "the next control has the keyboard")
    }

    function test_kind_icons() {
        for (const [kind, icon] of [[0, "picture"], [1, "video"], [2, "waveform"], [3, "picture"]]) {
            row.kind = kind
            compare(part("UploadRowKind").source, icon)
        }
    }
}
