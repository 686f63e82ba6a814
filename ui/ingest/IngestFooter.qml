import QtQuick
import Reelwarden

// The plan in one line, the status note, "Transfer options…" and "Start ingest", which reads as its
// description what the preview's notes say.
Item {
    id: root
    property string notes

    Column {
        x: 24
        y: 16
        width: options.x - 12 - x
        height: root.height - 32

        RegularLabel {
            width: parent.width
            height: Math.max(implicitHeight, parent.height - (note.visible ? note.height : 0))
            text: IngestWindowState.plan_summary
            color: Theme.text_secondary
        }
        Loader {
            id: note
            objectName: "StatusNote"
            active: IngestWindowState.status_text !== ""
            visible: active
            width: parent.width
            sourceComponent: StatusNote { width: note.width }
        }
    }
    PushButton {
        id: options
        x: start.x - 12 - width
        y: 16
        text: "Transfer options…"
        onClicked: IngestWindowState.open_options()
    }
    PushButton {
        id: start
        objectName: "start_button"
        x: root.width - 24 - width
        y: 16
        kind: "primary"
        text: "Start ingest"
        Accessible.description: root.notes
        enabled: IngestWindowState.has_source && IngestWindowState.has_primary
                 && IngestWindowState.preview_rows.count > 0 && IngestWindowState.template_error === ""
                 && !IngestWindowState.busy
        onClicked: IngestWindowState.start()
    }
}
