import QtQuick
import Reelwarden

// The running speed test's progress: a 6 px rounded track and an accent fill, clamped to 0 … 1.
Rectangle {
    id: root
    property real progress: 0
    height: 6
    radius: 3
    color: Theme.separator_1
    clip: true

    Rectangle {
        objectName: "fill"
        width: root.width * Math.min(Math.max(root.progress, 0), 1)
        height: 6
        radius: 3
        color: Theme.accent
    }
}
