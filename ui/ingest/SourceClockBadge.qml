import QtQuick
import Reelwarden
import "../controls/activation.js" as Activation

// "Clock" on the source card while a camera clock looks off; it opens the Shift times popup.
Rectangle {
    id: root
    width: Math.ceil(label.implicitWidth) + 36
    height: 24
    radius: 12
    color: "transparent"
    border.width: 1
    border.color: Theme.warning
    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.activates(event)) IngestWindowState.open_time_shift() }
    Accessible.role: Accessible.Button
    Accessible.name: "Clock looks off: Shift times…"
    Accessible.onPressAction: IngestWindowState.open_time_shift()

    Icon {
        x: 8
        y: 4
        source: "warning"
        color: Theme.warning
    }
    RegularLabel {
        id: label
        x: 28
        height: 24
        text: "Clock"
        color: Theme.warning
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: IngestWindowState.open_time_shift()
    }
    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 2; radius: 14 }
    }
}
