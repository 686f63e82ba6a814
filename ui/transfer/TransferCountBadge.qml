import QtQuick
import Reelwarden

// How many files of one kind are still on the way: an outlined pill with the kind's icon and the number.
Rectangle {
    id: root
    property int kind    // a MediaType
    property int count

    implicitWidth: Math.ceil(number.implicitWidth) + 36
    implicitHeight: 26
    width: implicitWidth
    height: 26
    radius: 13
    color: "transparent"
    border.width: 1
    border.color: Theme.border_strong

    Icon {
        objectName: "badge_icon"
        x: 8
        y: 5
        source: root.kind === MediaType.Photo ? "picture" : root.kind === MediaType.Video ? "video" : "waveform"
    }
    RegularLabel {
        id: number
        objectName: "badge_count"
        x: 28
        width: root.width - 36
        height: 26
        text: String(root.count)
    }
}
