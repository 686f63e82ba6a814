import QtQuick
import QtTest
import Reelwarden
import ReelwardenTest

PopupCase {
    name: "TransferOptionsPopup"
    popup_component: Component { TransferOptionsPopup {} }
    watched: ["copy_photos", "copy_video", "photo_filter", "apply_template", "verification", "open_mode", "unmount_after"]

    function test_geometry_data() {
        return [
            {tag: "wide", width: 1000, card: 800, x: 100, column: 340},
            {tag: "narrow", width: 600, card: 552, x: 24, column: 216},
        ]
    }
    function test_geometry(data) {
        open(data.width, 700)
        const card = part("card")
        compare(card.width, data.card)
        compare(card.x, data.x)
        compare(card.y, (700 - card.height) / 2)
        compare(part("left_column").width, data.column)
        compare(part("right_column").x, data.column + 56)
        compare(part("separator").y, card.height - 81)
        compare(part("done_button").width, 140)
        compare(in_window(part("done_button")).x + 140, data.x + data.card - 32)
        compare(part("reset_link").x, 0)
        compare(part("raw_filter").width, data.column)
    }

    function test_the_note_under_the_types_is_read_whole_data() {
        return [{tag: "wide", width: 1000}, {tag: "narrow", width: 600}]
    }
    function test_the_note_under_the_types_is_read_whole(data) {
        open(data.width, 700)
        const note = part("types_note")
        verify(!note.truncated)
        verify(note.contentWidth <= note.width)
    }

    function test_drop_downs_keep_120_in_a_narrow_window() {
        open(400)
        verify(part("left_column").width < 120)
        compare(part("verification").width, 120)
        compare(part("open_sheets").width, 120)
    }

    function test_subtitle_data() {
        return [
            {tag: "neither", values: {}, text: "No source → No destination · applies to this transfer only"},
            {tag: "source only", values: {has_source: true, source_name: "A7 IV card"},
             text: "A7 IV card → No destination · applies to this transfer only"},
            {tag: "both", values: {has_source: true, source_name: "A7 IV card", has_primary: true, primary_name: "Shuttle"},
             text: "A7 IV card → Shuttle · applies to this transfer only"},
            {tag: "names without their flags", values: {source_name: "A7 IV card", primary_name: "Shuttle"},
             text: "No source → No destination · applies to this transfer only"},
        ]
    }
    function test_subtitle(data) {
        IngestFixture.set(data.values)
        open(1000)
        compare(part("subtitle").text, data.text)
    }

    function test_file_counts_on_the_toggles() {
        IngestFixture.set({photo_files: "1 file", video_files: "12 files"})
        open(1000)
        compare(part("photos_toggle").detail, "1 file")
        compare(part("video_toggle").detail, "12 files")
        compare(part("audio_toggle").detail, "")
    }

    function test_texts_that_follow_the_verification_data() {
        return [
            {tag: "sizes only, card", verification: 0, volume: true, note: "Fastest. Do not use it if you plan to erase your sources.",
             label: "Eject source after ingest", description: "Only after every file is copied."},
            {tag: "source, card", verification: 1, volume: true, note: "Rules out read errors; copies are checked by size.",
             label: "Eject source after verification", description: "Only after every checksum matches."},
            {tag: "both, card", verification: 2, volume: true, note: "Every copy is read back and compared with the source.",
             label: "Eject source after verification", description: "Only after every checksum matches."},
            {tag: "sizes only, folder", verification: 0, volume: false, note: "Fastest. Do not use it if you plan to erase your sources.",
             label: "Eject source after ingest", description: "The source isn't a card or drive."},
            {tag: "both, folder", verification: 2, volume: false, note: "Every copy is read back and compared with the source.",
             label: "Eject source after verification", description: "The source isn't a card or drive."},
            {tag: "out of the list", verification: 7, volume: true, note: "Every copy is read back and compared with the source.",
             label: "Eject source after verification", description: "Only after every checksum matches."},
        ]
    }
    function test_texts_that_follow_the_verification(data) {
        IngestFixture.set({verification: data.verification, source_is_volume: data.volume})
        open(1000)
        compare(part("verification_note").text, data.note)
        compare(part("eject").text, data.label)
        compare(part("eject").description, data.description)
        compare(part("eject").enabled, data.volume)
    }

    // The JPEG copies are not the card's bytes while profiles are embedded: the popup says so beside the check.
    function test_profile_note_data() {
        return [{tag: "embedding", embeds: true}, {tag: "not embedding", embeds: false}]
    }
    function test_profile_note(data) {
        IngestFixture.set({verification: 2, embeds_profiles: data.embeds})
        open(1000)
        compare(part("profile_note").visible, data.embeds)
        compare(part("profile_note").text, "JPEG copies carry the colour profile; their checksums are those of the copies.")
        compare(part("verification_note").text, "Every copy is read back and compared with the source.")
    }

    function test_defaults_links_data() {
        return [
            {tag: "saved", saved: true, text: "These are the defaults"},
            {tag: "changed", saved: false, text: "Save as defaults"},
        ]
    }
    function test_defaults_links(data) {
        IngestFixture.set({options_saved: data.saved})
        open(1000)
        compare(part("save_defaults_link").text, data.text)
        compare(part("save_defaults_link").enabled, !data.saved)
        compare(part("reset_link").enabled, !data.saved)
        mouseClick(part("reset_link"))
        mouseClick(part("save_defaults_link"))
        compare(IngestFixture.calls, data.saved ? [] : ["revert_options()", "apply_options()"])
    }

    function test_enabled_rules_data() {
        return [
            {tag: "defaults", values: {}, off: []},
            {tag: "photos off", values: {copy_photos: false}, off: ["raw_filter", "locked_filter", "apply_template"]},
            {tag: "sheets not opened", values: {open_mode: 1}, off: ["background"]},
            {tag: "a folder source", values: {source_is_volume: false}, off: ["eject"]},
        ]
    }
    function test_enabled_rules(data) {
        IngestFixture.set(Object.assign({source_is_volume: true}, data.values))
        open(1000)
        for (const name of ["raw_filter", "locked_filter", "apply_template", "edit_template_button", "incremental",
                            "verification", "open_sheets", "background", "eject", "cancel_button", "done_button"])
            compare(part(name).enabled, !data.off.includes(name), name)
    }

    function test_disabled_controls_keep_their_values() {
        IngestFixture.set({copy_photos: false, photo_filter: 2, apply_template: true, open_mode: 1, open_in_background: true})
        open(1000)
        compare(part("raw_filter").current_index, 2)
        compare(part("apply_template").checked, true)
        compare(part("background").checked, true)
        mouseClick(part("apply_template"))
        mouseClick(part("background"))
        compare(IngestFixture.calls, [])
        mouseClick(part("edit_template_button"))
        compare(IngestFixture.calls, ["edit_metadata_template()"])
    }

    // Each click stores the value before it reports the change; a later write by the controller shows.
    function test_clicks_write_before_they_report_data() {
        return [
            {tag: "photos toggle", control: "photos_toggle", call: "options_changed() verification=2", after: "copy_photos=false", rewrite: {copy_photos: true}, property: "checked", shown: true},
            {tag: "video toggle", control: "video_toggle", call: "options_changed() verification=2", after: "copy_video=false", rewrite: {copy_video: true}, property: "checked", shown: true},
            {tag: "metadata template", control: "apply_template", call: "options_changed() verification=2", after: "apply_template=true", rewrite: {apply_template: false}, property: "checked", shown: false},
            {tag: "eject", control: "eject", call: "options_changed() verification=2", after: "unmount_after=false", rewrite: {unmount_after: true}, property: "checked", shown: true},
        ]
    }
    function test_clicks_write_before_they_report(data) {
        IngestFixture.set({source_is_volume: true})
        open(1000)
        mouseClick(part(data.control), 8, 8)
        compare(seen.length, 1)
        verify(seen[0].startsWith(data.call + " | "), seen[0])
        verify(seen[0].includes(data.after), seen[0])
        IngestFixture.set(data.rewrite)
        compare(part(data.control)[data.property], data.shown)
    }

    function test_choosing_an_entry_writes_before_it_reports() {
        open(1000)
        const choice = part("verification")
        choice.open_popup()
        tryVerify(() => choice.popup_open)
        choice.selected(0)
        compare(seen.length, 1)
        verify(seen[0].startsWith("options_changed() verification=0 | "), seen[0])
        IngestFixture.set({verification: 2})
        compare(choice.current_index, 2)
    }

    function test_buttons_close_as_asked() {
        open(1000)
        mouseClick(part("cancel_button"))
        mouseClick(part("done_button"))
        compare(IngestFixture.calls, ["close_options(false)", "close_options(true)"])
    }

    function test_backdrop_swallows_clicks() {
        open(1000)
        mouseClick(key_scope, 10, 10)
        const card = part("card")
        mouseClick(card, card.width / 2, 12)
        compare(clicks_beneath, 0)
        compare(IngestFixture.calls, [])
    }

    // The popup takes the keyboard from what had it; Escape from inside still reaches the window's keys.
    function test_the_popup_takes_the_keyboard_and_escape_reaches_the_key_scope() {
        const other = Qt.createQmlObject("import QtQuick; TextInput { focus: true }", key_scope)
        other.forceActiveFocus()
        open(1000)
        tryVerify(() => !other.activeFocus && part("photos_toggle").activeFocus)
        keyClick(Qt.Key_Escape)
        compare(escapes, 1)
        other.destroy()
    }
}
