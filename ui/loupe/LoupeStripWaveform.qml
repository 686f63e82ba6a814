import QtQuick
import Reelwarden

// An audio file's levels in a strip card: one bar per peak across the area, each two thirds of its
// pitch wide and at least 1 px, centred on the middle line.
Item {
    id: root
    property var peaks: []
    readonly property int count: peaks ? (peaks.length !== undefined ? peaks.length : peaks.count || 0) : 0
    readonly property real pitch: width / Math.max(1, count)
    readonly property real bar_width: Math.max(1, 2 * pitch / 3)

    Repeater {
        model: root.peaks
        Rectangle {
            required property int index
            required property var modelData
            x: index * root.pitch
            width: root.bar_width
            height: Math.max(1, (Number(modelData) || 0) * root.height)
            y: (root.height - height) / 2
            color: Theme.placeholder
        }
    }
}
