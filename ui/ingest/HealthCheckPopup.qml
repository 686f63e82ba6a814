import QtQuick
import Reelwarden

// The drive-health popup of a destination: its facts, "Checking…" until the probe answers, the
// speed test's progress, and "Measure speed" / "Stop test" beside "Done".
PopupFrame {
    id: root
    max_width: 640

    readonly property bool test_enabled: !IngestWindowState.health_checking
                                         && (IngestWindowState.speed_test_running || !IngestWindowState.jobs_active)

    Column {
        objectName: "header"
        width: root.inner_width
        spacing: 4
        Heading {
            objectName: "title"
            width: root.inner_width
            text: "Health of '" + IngestWindowState.health_name + "'"
            // Heard as the popup opens, wherever the keyboard lands, and again when a fresh probe finds
            // otherwise; inside the title, so that it takes no place in the stack.
            Announcement {
                objectName: "HealthHeard"
                text: parent.text + ". " + IngestWindowState.health_verdict
            }
        }
        RegularLabel {
            objectName: "subtitle"
            width: root.inner_width
            text: IngestWindowState.health_path
            color: Theme.text_secondary
        }
    }
    Loader {
        objectName: "HealthCheckBusy"
        active: IngestWindowState.health_checking
        visible: active
        width: root.inner_width
        sourceComponent: RegularLabel {
            width: root.inner_width
            text: "Checking…"
            color: Theme.text_secondary
        }
    }
    Column {
        objectName: "facts"
        width: root.inner_width
        Repeater {
            model: IngestWindowState.health_rows
            HealthFactRow {
                width: root.inner_width
                row_count: IngestWindowState.health_rows.count
            }
        }
    }
    Loader {
        objectName: "SpeedTestProgressBar"
        active: IngestWindowState.speed_test_running
        visible: active
        width: root.inner_width
        sourceComponent: SpeedTestProgressBar {
            width: root.inner_width
            progress: IngestWindowState.speed_test_progress
        }
    }

    footer_left: RegularLabel {
        objectName: "status"
        width: Math.max(root.footer_free_width, 0)
        height: 32
        text: IngestWindowState.speed_test_status
        color: Theme.text_secondary
    }
    footer_right: [
        PushButton {
            objectName: "test_button"
            text: IngestWindowState.speed_test_running ? "Stop test" : "Measure speed"
            enabled: root.test_enabled
            // Decided at the click, not when the caption was last drawn.
            onClicked: IngestWindowState.speed_test_running ? IngestWindowState.stop_test() : IngestWindowState.speed_test()
        },
        PushButton {
            objectName: "done_button"
            width: Math.max(min_width, 140)
            kind: "primary"
            text: "Done"
            onClicked: IngestWindowState.close_health()
        }
    ]
}
