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
        state.version = "1.4.0"
        state.build_line = "v1.4.0 · 3f9c2ab · 26-12-2026"
        state.website = ""
        state.copied = false
        Fixture.set_tools([
            { name: "exiftool", version: "12.57", licence: "Artistic License or GPL", metadata_hint: true },
            { name: "FFmpeg", version: "5.1.8", licence: "GPL-2.0-or-later", metadata_hint: false },
        ])
        view = createTemporaryObject(view_component, test)
        Fixture.clear_calls()
    }

    // At the height it asks nothing scrolls; shorter (a small screen at scale 2), the texts scroll and
    // the buttons stay whole at the bottom.
    function test_the_buttons_stay_in_a_short_window_data() {
        return [{ tag: "its own height", height: 0 }, { tag: "short", height: 373 }]
    }
    function test_the_buttons_stay_in_a_short_window(data) {
        if (data.height) view.height = data.height
        const footer = findChild(view, "AboutFooter")
        const scroll = findChild(view, "AboutScroll")
        verify(footer && scroll)
        compare(footer.y + footer.height, view.height)
        for (let i = 0; i < footer.children.length; ++i) {
            const button = footer.children[i]
            verify(button.y + button.height <= footer.height && button.x + button.width <= view.width, button.text)
        }
        compare(scroll.interactive, data.height > 0)
        if (data.height) {
            scroll.contentY = scroll.contentHeight - scroll.height
            compare(scroll.contentHeight, view.implicitHeight - 65)
        }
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

    // Long names, versions and licences are drawn whole: the version beside the name and clear of the
    // hint, the licence and where the tool was found on a line of their own that wraps.
    function test_long_texts_are_drawn_whole() {
        Fixture.set_tools([
            { name: "exiftool", version: "12.57", licence: "Artistic License or GPL",
              place: "The system's, /usr/bin/exiftool", metadata_hint: true },
            { name: "FFmpeg", version: "5.1.9-0+deb12u1", licence: "GPL-2.0-or-later",
              place: "The system's, /usr/lib/x86_64-linux-gnu", metadata_hint: false },
            { name: "Blackmagic RAW SDK", version: "\u2013", licence: "Not included in this build", place: "",
              metadata_hint: false },
        ])
        waitForRendering(view)
        for (let i = 0; i < 3; ++i) {
            const row = findChild(view, "tool_row_" + i)
            const name = findChild(row, "tool_name")
            const version = findChild(row, "tool_version")
            const details = findChild(row, "tool_details")
            verify(!name.truncated, name.text)
            verify(version.width >= version.implicitWidth, version.text)
            verify(version.x >= name.x + name.implicitWidth, version.text)
            verify(version.x + version.width <= (i === 0 ? row.children[3].x - 8 : row.width), version.text)
            verify(!details.truncated, details.text)
            verify(details.y >= version.y + version.height, details.text)
            verify(details.y + details.height <= row.height, details.text)
        }
        compare(findChild(findChild(view, "tool_row_0"), "tool_details").text,
                "Artistic License or GPL \u00B7 The system's, /usr/bin/exiftool")
        compare(findChild(findChild(view, "tool_row_2"), "tool_details").text, "Not included in this build")
    }
}
