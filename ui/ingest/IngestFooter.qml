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
    // While the ingest it started is prepared, it keeps the keyboard that pressed it (a disabled button would
    // leave the window with the keyboard on nothing): it reads "Preparing…", says what the preparation does as
    // its description, and starts nothing more.
    PushButton {
        id: start
        objectName: "start_button"
        readonly property bool preparing: IngestWindowState.busy
        x: root.width - 24 - width
        y: 16
        kind: "primary"
        text: preparing ? "Preparing\u2026" : "Start ingest"
        Accessible.description: preparing ? IngestWindowState.status_text : root.notes
        enabled: IngestWindowState.has_source && IngestWindowState.has_primary
                 && IngestWindowState.preview_rows.count > 0 && IngestWindowState.template_error === ""
                 && (!preparing || activeFocus)
        onClicked: if (!preparing) IngestWindowState.start()
    }
}
