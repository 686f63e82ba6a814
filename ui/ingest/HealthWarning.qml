import QtQuick
import Reelwarden

// One drive problem of a destination (0 Primary, 1 Backup), with "Check health…" for it.
WarningLine {
    required property int destination
    required title
    required property string detail
    message: detail
    link: "Check health…"
    onLink_clicked: IngestWindowState.check_health(destination)
}
