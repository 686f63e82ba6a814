import QtQuick
import Reelwarden

// Two devices whose capture times leave a suspicious gap, with "Shift times…".
WarningLine {
    icon: "clock"
    icon_color: Theme.text_secondary
    title: "Devices don't overlap"
    title_color: Theme.text
    message: IngestWindowState.device_warning
    link: "Shift times…"
    onLink_clicked: IngestWindowState.open_time_shift()
}
