import QtQuick
import Reelwarden

// The capture dates that name the folders are the files' own: ExifTool, which reads them, is missing.
WarningLine {
    title: IngestWindowState.capture_dates_title
    message: IngestWindowState.capture_dates_note
}
