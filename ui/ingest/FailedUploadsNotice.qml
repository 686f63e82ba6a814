import QtQuick
import Reelwarden

// "Retry" beside the jobs line while cloud uploads have failed.
RegularLabel {
    height: 56
    text: "Retry"
    color: Theme.accent
    Accessible.role: Accessible.Button
    Accessible.name: "Retry uploads"
    Accessible.onPressAction: IngestWindowState.retry_uploads()

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: IngestWindowState.retry_uploads()
    }
}
