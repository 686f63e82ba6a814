import QtQuick
import Reelwarden
import "../controls/activation.js" as Activation

// "Retry" beside the jobs line while cloud uploads have failed.
RegularLabel {
    id: root
    height: 56
    text: "Retry"
    color: Theme.accent
    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.activates(event)) IngestWindowState.retry_uploads() }
    Accessible.role: Accessible.Button
    Accessible.name: "Retry uploads"
    Accessible.onPressAction: IngestWindowState.retry_uploads()

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: IngestWindowState.retry_uploads()
    }
    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; radius: 4 }
    }
}
