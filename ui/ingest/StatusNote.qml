import QtQuick
import Reelwarden

// The controller's last status message, in one line of the footer.
RegularLabel {
    text: IngestWindowState.status_text
}
