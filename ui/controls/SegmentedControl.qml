import QtQuick
import Reelwarden

// A switch between a few exclusive choices, one segment per string of `model`. A click reports the
// segment's index through `selection_changed`; the host stores it in current_index. To the keyboard it
// is the radio group it reads as, named by `caption`: one Tab stop, the chosen segment (the first while
// none is), whose arrows move to the segment before or after it, round the ends, and choose it.
Rectangle {
    id: root
    property var model: []
    property int current_index: 0
    property real min_segment_width: 96
    property string caption
    readonly property int count: model ? model.length : 0
    readonly property real gaps: count > 0 ? 2 * (count - 1) + 4 : 4
    readonly property var preferred_widths: {
        let widths = []
        for (let i = 0; i < segments.count; ++i) widths.push(segments.itemAt(i) ? segments.itemAt(i).preferred_width : 0)
        return widths
    }
    readonly property var widths: SegmentLayout.widths(preferred_widths, min_segment_width, width - 4, 2)
    signal selection_changed(int index)

    implicitWidth: {
        let sum = gaps
        for (const w of preferred_widths) sum += Math.max(w, min_segment_width)
        return sum
    }
    implicitHeight: 32
    height: 32
    radius: 6
    color: Theme.surface
    border.width: 1
    border.color: Theme.border_strong
    Accessible.role: Accessible.Grouping
    Accessible.name: caption

    function step(from: int, by: int) {
        const to = (from + by + count) % count
        segments.itemAt(to).forceActiveFocus(Qt.OtherFocusReason)
        selection_changed(to)
    }

    Repeater {
        id: segments
        model: root.model
        Segment {
            required property int index
            required property var modelData
            objectName: "segment " + index
            x: {
                let left = 2
                for (let i = 0; i < index; ++i) left += (root.widths[i] || 0) + 2
                return left
            }
            y: 2
            width: root.widths[index] || 0
            text: modelData === undefined ? "" : modelData
            selected: index === root.current_index
            tab_stop: selected || (index === 0 && (root.current_index < 0 || root.current_index >= root.count))
            onActivated: root.selection_changed(index)
            onStepped: by => root.step(index, by)
        }
    }
}
