import QtQuick
import Reelwarden

// A horizontal slider: a 4 px track, its filled part up to the thumb's centre and a 14 x 20 thumb.
// Dragging reports values through `moved`; the host stores them in `value`. A value outside
// from..to is drawn and reported at the nearer end. Assistive technology's Increase, Decrease
// (one `step`, a tenth of the range when step is 0) and value writes ask the host through `moved`. It is
// a Tab stop: Left/Down and Right/Up move one step, Page Up/Down a tenth of the range, Home and End to
// the ends.
Item {
    id: root
    property real from: 0
    property real to: 100
    property real value
    property real step: 1                // 0 reports every position
    property string unit                 // after the value for assistive technology: " px", "%"
    // A press alone leaves the value, and every move while pressed reports, also one to the value shown:
    // for a setting that must not jump where the pointer lands.
    property bool moves_only: false
    // The range assistive technology reads (the names Qt looks for).
    readonly property real minimumValue: from
    readonly property real maximumValue: to
    readonly property real shown_value: to > from ? Math.max(from, Math.min(value, to)) : from
    readonly property real position: to > from ? (shown_value - from) / (to - from) : 0
    readonly property real thumb_x: position * (width - 14)
    readonly property real action_step: step > 0 ? step : (to - from) / 10
    signal moved(real value)

    function snapped(raw: real): real {
        const on_step = step > 0 ? Math.round(raw / step) * step : raw
        return to > from ? Math.max(from, Math.min(on_step, to)) : from
    }
    function value_at(x: real): real {
        const fraction = Math.max(0, Math.min(1, (x - 7) / Math.max(width - 14, 1)))
        return snapped(from + fraction * (to - from))
    }
    // Asks the host for `raw` (on a step, inside the range) unless the thumb already shows it.
    function ask(raw: real) {
        const next = snapped(raw)
        if (enabled && Number.isFinite(next) && next !== shown_value) moved(next)
    }
    function accessible_set_value(raw) { ask(Number(raw)) }

    implicitWidth: 120
    implicitHeight: 20
    Accessible.role: Accessible.Slider
    Accessible.description: String(shown_value) + unit
    Accessible.onIncreaseAction: ask(shown_value + action_step)
    Accessible.onDecreaseAction: ask(shown_value - action_step)
    activeFocusOnTab: true
    Keys.onPressed: event => {
        const page = (to - from) / 10
        const next = event.key === Qt.Key_Left || event.key === Qt.Key_Down ? shown_value - action_step
                   : event.key === Qt.Key_Right || event.key === Qt.Key_Up ? shown_value + action_step
                   : event.key === Qt.Key_PageDown ? shown_value - page
                   : event.key === Qt.Key_PageUp ? shown_value + page
                   : event.key === Qt.Key_Home ? from
                   : event.key === Qt.Key_End ? to
                   : NaN
        event.accepted = !Number.isNaN(next)
        if (event.accepted) ask(next)
    }

    Rectangle { y: 8; width: root.width; height: 4; radius: 2; color: Theme.separator_1 }
    Rectangle { y: 8; width: root.thumb_x + 7; height: 4; radius: 2; color: StylePalette.accent }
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
        onPressed: mouse => { if (!root.moves_only) report(mouse.x) }
        onPositionChanged: mouse => { if (pressed) report(mouse.x) }
        function report(x) {
            const next = root.value_at(x)
            if (root.moves_only || next !== root.value) root.moved(next)
        }
    }

    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 2; radius: 6 }
    }
}
