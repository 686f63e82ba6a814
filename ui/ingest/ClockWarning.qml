import QtQuick
import Reelwarden

// The camera clock notice: an alert for a clock that looks off, else a plain notice, with "Shift times…".
WarningLine {
    readonly property bool alert: IngestWindowState.clock_warning === ClockLine.ClockOff
    icon: alert ? "warning" : "clock"
    icon_color: alert ? Theme.warning : Theme.text_secondary
    title: IngestWindowState.clock_title
    title_color: alert ? Theme.warning : Theme.text
    message: IngestWindowState.clock_detail
    link: "Shift times…"
    onLink_clicked: IngestWindowState.open_time_shift()
}
