import QtQuick
import Reelwarden

// Files of the source's media folders that no copy takes: no photo, video or audio the program knows.
WarningLine {
    title: "Not copied"
    message: IngestWindowState.left_on_card
}
