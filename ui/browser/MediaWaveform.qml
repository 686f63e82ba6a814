import QtQuick
import Reelwarden

// An audio file's levels over the placeholder: one bar per peak, centred on a faint line, inset by
// 8 px; a tall picture keeps 26 px more free below it.
Item {
    id: root
    property real picture_width
    property real picture_height
    property var peaks: []
    readonly property real bar_pitch: (picture_width - 16) / Math.max(peaks.length, 1)

    x: 8
    y: 8
    width: picture_width - 16
    height: picture_height < 90 ? picture_height - 16 : picture_height - 42

    Rectangle {
        y: (root.height - 1) / 2
        width: root.width
        height: 1
        color: Theme.hover_overlay
    }
    Repeater {
        model: root.peaks
        Rectangle {
            required property int index
            required property real modelData
            width: Math.max(2 * root.bar_pitch / 3, 1)
            height: Math.max((modelData || 0) * root.height, 1)
            x: root.bar_pitch * index
            y: (root.height - height) / 2
            radius: Math.min(width / 2, 1)
            color: Theme.placeholder
        }
    }
}
