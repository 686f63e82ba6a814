import QtQuick
import QtTest
import Reelwarden

// The Metadata page on the real state object: it shows the controller's texts and hands on its two
// buttons, "Clear history" only while there is a history.
TestCase {
    id: test
    name: "MetadataPage"
    when: windowShown
    visible: true
    width: 1040
    height: 634

    readonly property var state: PreferencesWindowState

    Loader {
        id: loader
        width: 1040
        height: 634
        source: "qrc:/Reelwarden/ui/preferences/MetadataPage.qml"
    }

    function part(name) { return findChild(loader.item, name) }

    function init() {
        state.template_fields_summary = "2 fields set"
        state.recent_values_summary = "No recent values"
        state.has_recent_values = false
        state.exiftool_version = "12.76"
        state.exiftool_path = "/usr/bin/exiftool"
        Fixture.clear_calls()
    }

    function test_buttons_and_texts() {
        compare(part("TemplateSummary").text, "2 fields set")
        compare(part("ExifToolVersion").text, "12.76")
        compare(part("ExifToolLocation").font.family, "monospace")
        mouseClick(part("ClearHistory"))
        compare(Fixture.calls, [], "no history, nothing to clear")
        state.has_recent_values = true
        state.recent_values_summary = "3 recent values across 1 field"
        compare(part("HistorySummary").text, "3 recent values across 1 field")
        mouseClick(part("ClearHistory"))
        mouseClick(part("EditTemplate"))
        compare(Fixture.calls, ["clear_recent_values", "edit_metadata_template"])
    }

    function test_a_long_location_is_elided_within_the_column() {
        state.exiftool_path = "/opt/" + "very-long-folder-name/".repeat(8) + "exiftool"
        const location = part("ExifToolLocation")
        compare(location.width, 488)
        verify(location.truncated, "the end is cut off")
        compare(location.mapToItem(part("MetadataColumn"), 0, 0).x, 92)
    }
}
