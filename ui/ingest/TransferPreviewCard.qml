import QtQuick
import Reelwarden

// The Transfer preview: the Project field, the table of what each media kind copies where, and
// the notes and warnings under it.
Rectangle {
    id: root
    // Three fixed columns (200, 170, 180 px and their gaps) and room for an ellipsis, inside 24 px.
    readonly property real minimum_width: 598 + ellipsis.implicitWidth + 48
    readonly property real row_width: width - 48

    height: content.height + 32
    radius: 10
    color: Theme.surface_2
    border.width: 1
    border.color: Theme.border

    MonoText { id: ellipsis; visible: false; text: "…" }

    Column {
        id: content
        x: 24
        y: 16
        width: root.row_width
        spacing: 8

        Item {
            width: parent.width
            height: 32

            BoldLabel {
                height: 32
                text: "Transfer preview"
            }
            RegularLabel {
                x: project.x - 16 - width
                height: 32
                text: "Project"
                color: Theme.text_secondary
            }
            TextField {
                id: project
                objectName: "project_field"
                label: "Project"
                x: parent.width - 320
                width: 320
                text: IngestWindowState.project_name
                placeholder_text: "e.g. Your Project"
                onEdited: text => {
                    IngestWindowState.project_name = text
                    IngestWindowState.project_changed()
                }
            }
        }
        Item {
            objectName: "table_header"
            width: parent.width
            height: 28

            RegularLabel { objectName: "header_type"; width: 200; height: 28; text: "Type"; color: Theme.text_secondary }
            RegularLabel { objectName: "header_files"; x: 216; width: 170; height: 28; text: "Files"; color: Theme.text_secondary }
            RegularLabel { objectName: "header_template"; x: 402; width: 180; height: 28; text: "Template"; color: Theme.text_secondary }
            RegularLabel {
                objectName: "header_destination"
                x: 598
                width: Math.max(parent.width - 598, 0)
                height: 28
                text: IngestWindowState.resolves_to
                color: Theme.text_secondary
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.border
        }
        Loader {
            objectName: "PreviewEmptyNote"
            active: IngestWindowState.preview_rows.count === 0
            visible: active
            width: parent.width
            sourceComponent: PreviewEmptyNote {}
        }
        Repeater {
            objectName: "TransferPreviewRows"
            model: IngestWindowState.preview_rows
            TransferPreviewRow {
                width: root.row_width
                last: index === IngestWindowState.preview_rows.count - 1
            }
        }
        // The notes and warnings of the preview, each only while it has something to say.
        Loader {
            objectName: "PreviewErrorNote"
            active: IngestWindowState.template_error !== ""
            visible: active
            width: parent.width
            sourceComponent: PreviewErrorNote { width: root.row_width }
        }
        Loader {
            objectName: "CaptureDatesNote"
            active: IngestWindowState.capture_dates_note !== "" && IngestWindowState.preview_rows.count > 0
            visible: active
            width: parent.width
            sourceComponent: CaptureDatesNote { width: root.row_width }
        }
        Loader {
            objectName: "ClockWarning"
            active: IngestWindowState.clock_warning === ClockLine.ClockOff
                    || IngestWindowState.clock_warning === ClockLine.Note
            visible: active
            width: parent.width
            sourceComponent: ClockWarning { width: root.row_width }
        }
        Loader {
            objectName: "DeviceOverlapWarning"
            active: IngestWindowState.device_warning !== ""
            visible: active
            width: parent.width
            sourceComponent: DeviceOverlapWarning { width: root.row_width }
        }
        Loader {
            objectName: "LeftOnCardWarning"
            active: IngestWindowState.left_on_card !== ""
            visible: active
            width: parent.width
            sourceComponent: LeftOnCardWarning { width: root.row_width }
        }
        Loader {
            objectName: "BackupWarning"
            active: !IngestWindowState.has_backup || IngestWindowState.backup_warning !== ""
            visible: active
            width: parent.width
            sourceComponent: BackupWarning { width: root.row_width }
        }
        Repeater {
            objectName: "HealthWarnings"
            model: IngestWindowState.destination_warnings
            HealthWarning { width: root.row_width }
        }
    }
}
