import QtQuick
import QtTest
import Reelwarden

// The Color Profiles page on the real state object: "Other…" only asks for a file, any other entry
// is an edit, the warning comes and goes, and the switches write and report.
TestCase {
    id: test
    name: "ColorProfilesPage"
    when: windowShown
    visible: true
    width: 1040
    height: 634

    readonly property var state: PreferencesWindowState

    Loader {
        id: loader
        width: 1040
        height: 634
        source: "qrc:/Reelwarden/ui/preferences/ColorProfilesPage.qml"
    }

    function part(name) { return findChild(loader.item, name) }
    function choose(text) {
        const dropdown = part("DefaultProfile")
        mouseClick(dropdown)
        const list = findChild(dropdown, "list")
        tryVerify(() => list.opened)
        const rows = list.contentItem.children
        for (let i = 0; i < rows.length; ++i)
            if (rows[i].text === text) { mouseClick(rows[i]); return }
        fail("no entry " + text)
    }

    function init() {
        state.profile_names = ["ProPhoto RGB", "Adobe RGB (1998)", "sRGB IEC61966-2.1", "Display P3", "Studio", "Other…"]
        state.selected_profile = 0
        state.profile_message = ""
        state.manage_thumbnails = false
        state.manage_previews = false
        state.embed_in_jpegs = false
        Fixture.clear_calls()
    }

    function test_other_only_asks_for_a_file() {
        choose("Other…")
        compare(Fixture.calls, ["choose_profile"])
        compare(state.selected_profile, 5)
    }

    function test_another_entry_is_an_edit_data() {
        return [{ tag: "Studio", text: "Studio", index: 4 }, { tag: "the chosen one", text: "ProPhoto RGB", index: 0 }]
    }
    function test_another_entry_is_an_edit(data) {
        choose(data.text)
        compare(state.selected_profile, data.index)
        compare(Fixture.calls, ["setting_edited"])
    }

    function test_the_warning_comes_and_goes() {
        verify(!part("ProfileWarning").item)
        const note_y = part("ColorColumn").children[3].y
        state.profile_message = "“Far” can't be used (the file is missing); ProPhoto RGB is used instead."
        verify(part("ProfileWarning").item)
        compare(part("ProfileWarning").item.color, Theme.warning)
        waitForRendering(loader.item)
        verify(part("ColorColumn").children[3].y > note_y, "the note moves down")
        state.profile_message = ""
        verify(!part("ProfileWarning").item)
    }

    function test_switches_write_and_report_data() {
        return [
            { tag: "thumbnails", name: "ManageThumbnails", property: "manage_thumbnails" },
            { tag: "previews", name: "ManagePreviews", property: "manage_previews" },
            { tag: "embed", name: "EmbedInJpegs", property: "embed_in_jpegs" },
        ]
    }
    function test_switches_write_and_report(data) {
        mouseClick(part(data.name))
        verify(state[data.property])
        compare(Fixture.calls, ["setting_edited"])
        state[data.property] = false
        verify(!part(data.name).checked)
    }
}
