import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "AboutWindow"
    when: windowShown
    visible: true
    width: 560
    height: 900

    property var view: null
    readonly property var state: Fixture.about

    Component {
        id: view_component
        AboutView { width: 560; window_state: Fixture.about }
    }

    function init() {
        state.version = "0.1.0"
        state.build_line = "v0.1.0 · 3f9c2ab · 26-12-2026"
        state.website = ""
        state.copied = false
        Fixture.set_tools([
            { name: "exiftool", version: "12.57", licence: "Artistic License or GPL", metadata_hint: true },
            { name: "FFmpeg", version: "5.1.8", licence: "GPL-2.0-or-later", metadata_hint: false },
        ])
        view = createTemporaryObject(view_component, test)
        Fixture.clear_calls()
    }

    function test_copied_shows_while_set() {
        const note = findChild(view, "copied_note")
        verify(!note.active)
        state.copied = true
        verify(note.active)
        compare(note.item.text, "Copied")
    }

    function test_website_hides_its_lines_while_empty() {
        const link = findChild(view, "website_link")
        verify(!link.visible)
        state.website = "example.org"
        verify(link.visible)
        mouseClick(link)
        compare(Fixture.calls, ["open_link example.org"])
    }

    function test_only_the_hinted_row_opens_the_metadata_page() {
        const first = findChild(view, "tool_row_0")
        const second = findChild(view, "tool_row_1")
        verify(first.children[3].visible)
        verify(!second.children[3].visible)
        mouseClick(first.children[3])
        compare(Fixture.calls, ["open_metadata_prefs"])
    }
}
