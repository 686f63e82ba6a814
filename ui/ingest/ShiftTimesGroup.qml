import QtQuick
import Reelwarden

// One camera group of the Shift times popup: its heading, its clock findings and the devices it
// doesn't overlap, the shift in days, hours and minutes or as the first file's true time, and
// the first file's line or the refusal. Every user edit goes to the controller with the row's
// other values; the controller writes the row back in place, so a typed field keeps its cursor.
Rectangle {
    id: root
    required property int index
    required property string title
    required property string findings
    required property string overlaps
    required property string suggested
    required property string days
    required property string hours
    required property string minutes
    required property string error
    required property string first_file_at
    required property string first_file

    readonly property real inner_width: Math.max(width - 32, 0)

    height: column.height
    radius: 6
    color: "transparent"
    border.width: 1
    border.color: findings !== "" ? Theme.warning : Theme.border

    Column {
        id: column
        width: root.width
        padding: 16
        spacing: 8

        BoldLabel {
            objectName: "heading"
            width: root.inner_width
            text: root.title
        }
        Loader {
            objectName: "findings_notice"
            active: root.findings !== ""
            visible: active
            width: root.inner_width
            sourceComponent: ShiftNotice {
                width: root.inner_width
                icon: "warning"
                tone: Theme.warning
                text: root.findings
                offers_suggestion: root.suggested !== ""
                suggested: root.suggested
                group_index: root.index
            }
        }
        Loader {
            objectName: "overlaps_notice"
            active: root.overlaps !== ""
            visible: active
            width: root.inner_width
            sourceComponent: ShiftNotice {
                width: root.inner_width
                icon: "clock"
                tone: Theme.text_secondary
                text: root.overlaps
                offers_suggestion: root.findings === "" && root.suggested !== ""
                suggested: root.suggested
                group_index: root.index
            }
        }
        Row {
            objectName: "entry_line"
            height: 32
            spacing: 8

            RegularLabel { height: 32; text: "Shift by" }
            TextField {
                objectName: "days_field"
                label: "Shift by days"
                width: 56
                monospace: true
                text: root.days
                onEdited: text => IngestWindowState.shift_minutes(root.index, text, root.hours, root.minutes)
            }
            RegularLabel { height: 32; text: "d" }
            TextField {
                objectName: "hours_field"
                label: "Shift by hours"
                width: 56
                monospace: true
                text: root.hours
                onEdited: text => IngestWindowState.shift_minutes(root.index, root.days, text, root.minutes)
            }
            RegularLabel { height: 32; text: "h" }
            TextField {
                objectName: "minutes_field"
                label: "Shift by minutes"
                width: 56
                monospace: true
                text: root.minutes
                onEdited: text => IngestWindowState.shift_minutes(root.index, root.days, root.hours, text)
            }
            RegularLabel { height: 32; text: "min" }
            Item { width: 16; height: 32 }
            RegularLabel { height: 32; text: "or first file at" }
            TextField {
                objectName: "first_file_field"
                label: "or first file at"
                width: 190
                monospace: true
                placeholder_text: "dd-mm-yyyy HH:MM"
                text: root.first_file_at
                onEdited: text => IngestWindowState.shift_first_file(root.index, text)
            }
        }
        RegularLabel {
            objectName: "last_line"
            width: root.inner_width
            text: root.error !== "" ? root.error : root.first_file
            color: root.error !== "" ? Theme.danger : Theme.text_secondary
        }
    }
}
