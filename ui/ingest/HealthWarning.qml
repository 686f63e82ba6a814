import QtQuick
import Reelwarden

// One drive problem of a destination (Slot.Primary or Slot.Backup), with "Check health…" for it.
WarningLine {
    required property int destination
    required title
    required property string detail
    message: detail
    subject: destination === Slot.Backup ? IngestWindowState.backup_name : IngestWindowState.primary_name
    link: "Check health…"
    onLink_clicked: IngestWindowState.check_health(destination)
}
