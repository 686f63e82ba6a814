import QtQuick
import Reelwarden

// Only one safe copy: no Backup chosen, or the Backup on the Primary's drive.
WarningLine {
    title: IngestWindowState.has_backup ? "Backup is on the same drive as Primary" : "No backup"
    message: IngestWindowState.has_backup ? IngestWindowState.backup_warning
                                          : "Only one copy will exist after ingest. Drop a volume on Backup to add a second."
}
