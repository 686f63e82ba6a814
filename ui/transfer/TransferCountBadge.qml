import QtQuick
import Reelwarden

// How many files of one kind are still on the way: the kind's icon and the number.
Row {
    id: root
    property int kind    // 0 photo, 1 video, 2 audio
    property int count
    spacing: 6
    height: 20
    Icon {
        y: 2
        source: root.kind === 0 ? "picture" : root.kind === 1 ? "video" : "waveform"
        color: Theme.text_secondary
    }
    RegularLabel { height: 20; text: String(root.count) }
}
