import QtQuick
import Reelwarden

// The title row: "New ingest", the note on the source, the jobs indicator and, after failed
// uploads, "Retry".
Item {
    id: root
    height: 56

    Row {
        id: title_row
        x: 24
        spacing: 12

        Heading {
            id: heading
            height: 56
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 19
            text: "New ingest"
        }
        RegularLabel {
            objectName: "source_detail"
            height: 56
            // elided before it reaches the jobs line
            width: Math.max(Math.min(implicitWidth, jobs_row.x - 12 - title_row.x - heading.width - 12), 0)
            text: IngestWindowState.source_detail
            color: Theme.text_secondary
        }
    }

    Row {
        id: jobs_row
        anchors.right: parent.right
        anchors.rightMargin: 24
        spacing: 12

        Rectangle {
            objectName: "jobs_dot"
            y: 22
            width: 12
            height: 12
            radius: 6
            color: IngestWindowState.jobs_active ? Theme.accent : "transparent"
            border.width: IngestWindowState.jobs_active ? 0 : 1.5
            border.color: Theme.text_secondary
        }
        RegularLabel {
            height: 56
            text: IngestWindowState.jobs_text
            color: Theme.text_secondary
        }
        Loader {
            objectName: "FailedUploadsNotice"
            active: IngestWindowState.uploads_failed
            visible: active
            sourceComponent: FailedUploadsNotice {}
        }
    }

    Rectangle {
        y: 55
        width: root.width
        height: 1
        color: Theme.border
    }
}
