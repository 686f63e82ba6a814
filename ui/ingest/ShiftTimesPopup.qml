import QtQuick
import Reelwarden

// Shift times: one block per camera group, "No shift" to clear every edited shift, and "Cancel"
// or "Done" to drop or apply them. The edited shifts live in the controller.
PopupFrame {
    id: root
    max_width: 760
    footer_left_padding: 24

    Column {
        objectName: "header"
        width: root.inner_width
        spacing: 4
        Heading {
            objectName: "title"
            width: root.inner_width
            text: "Shift times"
        }
        RegularLabel {
            objectName: "description"
            width: root.inner_width
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
            color: Theme.text_secondary
            text: "Corrects the capture times for this transfer: folders, file names and the dates in the XMP sidecars. The files on the source are never changed."
        }
    }
    Repeater {
        objectName: "groups"
        model: IngestWindowState.time_shift_groups
        ShiftTimesGroup { width: root.inner_width }
    }

    footer_left: FlatButton {
        objectName: "no_shift"
        text: "No shift"
        onClicked: IngestWindowState.clear_shifts()
    }
    footer_right: [
        PushButton {
            objectName: "cancel_button"
            text: "Cancel"
            onClicked: IngestWindowState.close_time_shift(false)
        },
        PushButton {
            objectName: "done_button"
            width: Math.max(min_width, 140)
            kind: "primary"
            text: "Done"
            onClicked: IngestWindowState.close_time_shift(true)
        }
    ]
}
