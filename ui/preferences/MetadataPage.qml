import QtQuick
import QtQuick.Layouts
import Reelwarden

// Metadata: what the ingest metadata template and the field history hold, and which ExifTool runs.
// It edits nothing of the window's settings: its two buttons act at once through the controller.
Item {
    id: page
    readonly property var state: PreferencesWindowState

    // The size its columns are laid out for: a smaller window scrolls the page.
    implicitWidth: 32 + 580 + 32
    implicitHeight: 24 + column.implicitHeight + 32

    ColumnLayout {
        id: column
        objectName: "MetadataColumn"
        x: 32
        y: 24
        width: 580
        spacing: 8

        PrefsSectionTitle { text: "Ingest metadata template"; Layout.fillWidth: true }
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            Layout.preferredHeight: 32
            BodyText {
                objectName: "TemplateSummary"
                text: page.state.template_fields_summary
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
            PushButton {
                objectName: "EditTemplate"
                text: "Edit template…"
                Layout.preferredWidth: Math.max(140, min_width)
                onClicked: page.state.edit_metadata_template()
            }
        }
        SmallText {
            text: "Written to each ingested photo's XMP sidecar when “Apply metadata template” is on in Transfer options."
            Layout.fillWidth: true
        }
        Item { Layout.preferredHeight: 12 }
        Divider { Layout.fillWidth: true; Layout.preferredHeight: 1 }
        Item { Layout.preferredHeight: 12 }
        PrefsSectionTitle { text: "Field history"; Layout.fillWidth: true }
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            Layout.preferredHeight: 32
            BodyText {
                objectName: "HistorySummary"
                text: page.state.recent_values_summary
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
            PushButton {
                objectName: "ClearHistory"
                text: "Clear history"
                enabled: page.state.has_recent_values
                Layout.preferredWidth: Math.max(140, min_width)
                onClicked: page.state.clear_recent_values()
            }
        }
        SmallText {
            text: "Recent values offered by the Metadata dialog's history menus and keyword suggestions. Clearing takes effect immediately."
            Layout.fillWidth: true
        }
        Item { Layout.preferredHeight: 12 }
        Divider { Layout.fillWidth: true; Layout.preferredHeight: 1 }
        Item { Layout.preferredHeight: 12 }
        PrefsSectionTitle { text: "exiftool"; Layout.fillWidth: true }
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            SmallText {
                text: "Version:"
                verticalAlignment: Text.AlignVCenter
                Layout.preferredWidth: 80
                Layout.fillHeight: true
            }
            MonoText {
                objectName: "ExifToolVersion"
                text: page.state.exiftool_version
                clip: false  // a long version text is shown whole
                verticalAlignment: Text.AlignVCenter
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            SmallText {
                text: "Location:"
                verticalAlignment: Text.AlignVCenter
                Layout.preferredWidth: 80
                Layout.fillHeight: true
            }
            MonoText {
                objectName: "ExifToolLocation"
                text: page.state.exiftool_path
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }
}
