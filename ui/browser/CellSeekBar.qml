import QtQuick
import Reelwarden

// The strip along a video picture's bottom edge: how far the inline clip has played, and a press
// or drag on it asks for that place as a fraction of the clip.
Item {
    id: root
    property real position          // 0 to 1
    signal seek(real fraction)

    height: 12

    function seek_at(x: real) {
        if (!(width > 0)) return   // nothing to measure against
        root.seek(Math.max(0, Math.min(x / width, 1)))
    }

    Rectangle {
        y: 8
        width: root.width
        height: 4
        color: Theme.overlay
    }
    Rectangle {
        y: 8
        width: root.width * root.position
        height: 4
        color: Theme.accent
    }
    Rectangle {
        objectName: "playhead"
        x: root.width * root.position - 1
        y: 2
        width: 2
        height: 10
        color: Theme.on_overlay
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        cursorShape: Qt.PointingHandCursor
        onPressed: mouse => root.seek_at(mouse.x)
        onPositionChanged: mouse => { if (pressed) root.seek_at(mouse.x) }
    }
}
