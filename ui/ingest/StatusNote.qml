import QtQuick
import Reelwarden

// The controller's last status message, in one line of the footer, and said to a screen reader as it
// comes, wherever the keyboard is: a refusal at Start, a drop refused, a drive ejecting.
RegularLabel {
    text: IngestWindowState.status_text

    Announcement { objectName: "StatusAnnouncement"; text: IngestWindowState.status_text }
}
