import QtQuick
import Reelwarden

// The Transfer preview: the Project field, the table of what each media kind copies where, and
// the notes and warnings under it.
Rectangle {
    id: root
    // Three fixed columns (200, 170, 180 px and their gaps) and room for an ellipsis, inside 24 px.
    readonly property real minimum_width: 598 + ellipsis.implicitWidth + 48
    readonly property real row_width: width - 48
    // What the notes and warnings under the table say, one after the other, for "Start ingest" to be read
    // with: they bear on it, and a screen reader would not come to them otherwise.
    readonly property string notes_reading: {
        const said = []
        for (const note of [error_note, dates_note, clock_note, overlap_note, left_note, backup_note])
            if (note.item) said.push(note.item.reading)
        for (let i = 0; i < health_notes.count; ++i)
            if (health_notes.itemAt(i)) said.push(health_notes.itemAt(i).reading)
        return said.map(text => /[.!?…]$/.test(text) ? text : text + ".").join(" ")
    }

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
            id: error_note
            objectName: "PreviewErrorNote"
            active: IngestWindowState.template_error !== ""
            visible: active
            width: parent.width
            sourceComponent: PreviewErrorNote { width: root.row_width }
        }
        Loader {
            id: dates_note
            objectName: "CaptureDatesNote"
            active: IngestWindowState.capture_dates_note !== "" && IngestWindowState.preview_rows.count > 0
            visible: active
            width: parent.width
            sourceComponent: CaptureDatesNote { width: root.row_width }
        }
        Loader {
            id: clock_note
            objectName: "ClockWarning"
            active: IngestWindowState.clock_warning === ClockLine.ClockOff
                    || IngestWindowState.clock_warning === ClockLine.Note
            visible: active
            width: parent.width
            sourceComponent: ClockWarning { width: root.row_width }
        }
        Loader {
            id: overlap_note
            objectName: "DeviceOverlapWarning"
            active: IngestWindowState.device_warning !== ""
            visible: active
            width: parent.width
            sourceComponent: DeviceOverlapWarning { width: root.row_width }
        }
        Loader {
            id: left_note
            objectName: "LeftOnCardWarning"
            active: IngestWindowState.left_on_card !== ""
            visible: active
            width: parent.width
            sourceComponent: LeftOnCardWarning { width: root.row_width }
        }
        Loader {
            id: backup_note
            objectName: "BackupWarning"
            active: !IngestWindowState.has_backup || IngestWindowState.backup_warning !== ""
            visible: active
            width: parent.width
            sourceComponent: BackupWarning { width: root.row_width }
        }
        Repeater {
            id: health_notes
            objectName: "HealthWarnings"
            model: IngestWindowState.destination_warnings
            HealthWarning { width: root.row_width }
        }
    }
}
