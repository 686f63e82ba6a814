import QtQuick
import Reelwarden

// A horizontal slider: a 4 px track, its filled part up to the thumb's centre and a 14 x 20 thumb.
// Dragging reports values through `moved`; the host stores them in `value`.
Item {
    id: root
    property real from: 0
    property real to: 100
    property real value
    property real step: 1                // 0 reports every position
    readonly property real position: to > from ? (value - from) / (to - from) : 0
    readonly property real thumb_x: position * (width - 14)
    signal moved(real value)

    function value_at(x: real): real {
        const fraction = Math.max(0, Math.min(1, (x - 7) / Math.max(width - 14, 1)))
        const raw = from + fraction * (to - from)
        return step > 0 ? Math.round(raw / step) * step : raw
    }

    implicitWidth: 120
    implicitHeight: 20
    Accessible.role: Accessible.Slider
    Accessible.description: String(value)

    Rectangle { y: 8; width: root.width; height: 4; radius: 2; color: Theme.separator_1 }
    Rectangle { y: 8; width: root.thumb_x + 7; height: 4; radius: 2; color: Theme.accent }
    Rectangle {
        x: root.thumb_x
        width: 14
        height: 20
        radius: 7
        color: Theme.surface
        border.width: 1
        border.color: Theme.border_strong
    }

    MouseArea {
        anchors.fill: parent
        onPressed: mouse => report(mouse.x)
        onPositionChanged: mouse => { if (pressed) report(mouse.x) }
        function report(x) {
            const next = root.value_at(x)
            if (next !== root.value) root.moved(next)
        }
    }
}
