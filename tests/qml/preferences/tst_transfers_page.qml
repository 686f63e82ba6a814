import QtQuick
import QtTest
import Reelwarden

// The Transfers page: the forced and the editable checksum box, the notes that follow the state,
// and the override's controls that grey out and keep their values.
TestCase {
    id: test
    name: "TransfersPage"
    when: windowShown
    visible: true
    width: 1040
    height: 634

    readonly property var state: PreferencesWindowState

    Loader {
        id: loader
        width: 1040
        height: 634
        source: "qrc:/Reelwarden/ui/preferences/TransfersPage.qml"
    }

    function part(name) { return findChild(loader.item, name) }

    function init() {
        state.verification = 2
        state.include_logs = false
        state.log_format = 0
        state.checksums = false
        state.override_verification = false
        state.override_mode = 2
        state.override_names = ""
        Fixture.clear_calls()
    }

    function test_checksum_box_by_state_data() {
        const needed = "Read from the source files; the verification or ASC MHL needs them."
        const free = "Read from the source files; stored in transfer logs and MHLs."
        return [{ tag: "transfer, no logs", verification: 0, logs: false, format: 0, forced: false, note: free },
                { tag: "transfer, CSV logs", verification: 0, logs: true, format: 1, forced: false, note: free },
                { tag: "transfer, ASC MHL logs", verification: 0, logs: true, format: 0, forced: true, note: needed },
                { tag: "source", verification: 1, logs: false, format: 1, forced: true, note: needed },
                { tag: "source and destination", verification: 2, logs: false, format: 0, forced: true, note: needed }]
    }
    function test_checksum_box_by_state(data) {
        state.verification = data.verification
        state.include_logs = data.logs
        state.log_format = data.format
        compare(part("ForcedChecksums").active, data.forced)
        compare(part("EditableChecksums").active, !data.forced)
        compare(part("ChecksumNote").text, data.note)
        if (data.forced) verify(part("ForcedChecksums").item.checked && !part("ForcedChecksums").item.enabled)
    }

    function test_the_stored_choice_comes_back_after_the_forced_form() {
        state.verification = 0
        mouseClick(part("EditableChecksums").item)
        verify(state.checksums)
        state.verification = 1
        mouseClick(part("ForcedChecksums").item)
        state.verification = 0
        verify(state.checksums && part("EditableChecksums").item.checked)
        compare(Fixture.calls, ["setting_edited"])
    }

    function test_paper_trail_note_follows_the_format_also_without_logs() {
        compare(part("PaperTrailNote").text, "In an ascmhl folder in the destination. Transfer logs are always saved on this computer as well.")
        verify(!part("LogFormat").enabled)
        state.log_format = 1
        compare(part("PaperTrailNote").text, "In a Transfer logs folder in the destination. Transfer logs are always saved on this computer as well.")
    }

    function test_always_use_off_greys_its_controls_and_keeps_their_values() {
        state.override_mode = 1
        state.override_names = "A*_*"
        for (const name of ["OverrideMode", "OverrideNames", "OverrideNote"]) verify(!part(name).enabled, name)
        compare(part("OverrideMode").current_index, 1)
        compare(part("OverrideNames").text, "A*_*")
        mouseClick(part("OverrideVerification"))
        verify(state.override_verification)
        for (const name of ["OverrideMode", "OverrideNames", "OverrideNote"]) verify(part(name).enabled, name)
        verify(!part("ForcedChecksums").active === (state.verification === 0 && !state.include_logs))
    }

    // The verification choices are one radio group named "Verification", as General's are: one Tab stop, the
    // choice made, whose arrows move to the next or the one before, round the ends, and make it.
    function test_verification_is_one_group_of_one_tab_stop() {
        const group = part("VerificationGroup")
        compare(group.Accessible.role, Accessible.Grouping)
        compare(group.Accessible.name, "Verification")
        compare([0, 1, 2].map(i => part("Verification" + i).activeFocusOnTab), [false, false, true])
        part("Verification2").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Down)
        compare(state.verification, 0, "Down from the last choice comes round to the first")
        verify(part("Verification0").activeFocus)
        compare([0, 1, 2].map(i => part("Verification" + i).activeFocusOnTab), [true, false, false])
        keyClick(Qt.Key_Right)
        compare(state.verification, 1)
        verify(part("Verification1").activeFocus)
        keyClick(Qt.Key_Up)
        compare(state.verification, 0)
        compare(Fixture.calls, ["setting_edited", "setting_edited", "setting_edited"])
    }

    function test_always_use_says_what_it_is_for() {
        const box = part("OverrideVerification")
        compare(box.Accessible.name, "Always use")
        verify(box.Accessible.description.indexOf("verification") >= 0 && box.Accessible.description.indexOf("names match") >= 0,
               box.Accessible.description)
    }

    function test_the_checked_verification_still_edits_once() {
        mouseClick(part("Verification2"))
        compare(state.verification, 2)
        mouseClick(part("Verification0"))
        compare(state.verification, 0)
        compare(Fixture.calls, ["setting_edited", "setting_edited"])
    }

    // Every caption is drawn whole inside its column: the long "Move instead of copy…" wraps instead of
    // running over the Verification card, and "when source names match…" goes under its choice.
    function test_captions_stay_whole_inside_their_columns() {
        const left = part("TransfersLeft")
        const move = part("MoveSameVolume")
        const caption = move.children[1].item
        verify(!caption.truncated)
        verify(caption.lineCount >= 2)
        verify(move.mapToItem(loader.item, move.width, 0).x <= left.x + left.width + 0.5)
        verify(left.x + left.width <= part("VerificationCard").mapToItem(loader.item, 0, 0).x)
        verify(move.height >= caption.y + caption.height)
        const names = part("OverrideCaption")
        verify(!names.truncated)
        compare(names.width >= names.implicitWidth, true)
        const mode = part("OverrideMode")
        verify(names.mapToItem(loader.item, 0, 0).y >= mode.mapToItem(loader.item, 0, mode.height).y)
    }
}
