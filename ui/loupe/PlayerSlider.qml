import QtQuick
import Reelwarden

// The transport bar's position slider: a 4 px track filled up to a round white knob whose centre
// marks `value` (0 to 1, drawn clamped). A press and every drag report a position through `changed`;
// the host feeds it back through `value`. A Tab stop: Left/Down and Right/Up move one `step`, Page
// Up/Down a tenth, Home and End to the ends; with Shift or Control held the keys are the window's.
// Assistive technology's Increase and Decrease move one step.
Item {
    id: root
    property real value
    property string label
    property real step: 0.01
    // The range assistive technology reads (the names Qt looks for).
    readonly property real minimumValue: 0
    readonly property real maximumValue: 1
    readonly property real shown_value: Math.max(0, Math.min(value, 1))
    readonly property real knob_x: shown_value * width - 7
    signal changed(real value)

    function value_at(x: real): real {
        return width > 0 ? Math.max(0, Math.min(x / width, 1)) : 0
    }
    // Reports `raw`, kept within 0 to 1, unless the knob already shows it.
    function ask(raw: real) {
        const next = Math.max(0, Math.min(raw, 1))
        if (enabled && Number.isFinite(next) && next !== shown_value) changed(next)
    }

    implicitHeight: 14
    Accessible.role: Accessible.Slider
    Accessible.name: label
    Accessible.description: Math.round(value * 100) + "%"
    Accessible.onIncreaseAction: ask(shown_value + step)
    Accessible.onDecreaseAction: ask(shown_value - step)
    activeFocusOnTab: true
    Keys.onPressed: event => {
        if (event.modifiers & (Qt.ShiftModifier | Qt.ControlModifier | Qt.AltModifier)) return
        const next = event.key === Qt.Key_Left || event.key === Qt.Key_Down ? shown_value - step
                   : event.key === Qt.Key_Right || event.key === Qt.Key_Up ? shown_value + step
                   : event.key === Qt.Key_PageDown ? shown_value - 0.1
                   : event.key === Qt.Key_PageUp ? shown_value + 0.1
                   : event.key === Qt.Key_Home ? 0
                   : event.key === Qt.Key_End ? 1
                   : NaN
        event.accepted = !Number.isNaN(next)
        if (event.accepted) ask(next)
    }

    Rectangle {
        y: (root.height - 4) / 2
        width: root.width
        height: 4
        radius: 2
        color: Theme.separator_1
    }
    Rectangle {
        objectName: "filled"
        y: (root.height - 4) / 2
        width: Math.max(0, root.knob_x + 7)
        height: 4
        radius: 2
        color: Theme.accent
    }
    Rectangle {
        objectName: "knob_shadow"
        x: root.knob_x
        y: (root.height - 14) / 2 + 1
        width: 14
        height: 14
        radius: 7
        color: "#60000000"
    }
    Rectangle {
        objectName: "knob"
        x: root.knob_x
        y: (root.height - 14) / 2
        width: 14
        height: 14
        radius: 7
        color: "#FFFFFF"
    }

    MouseArea {
        anchors.fill: parent
        // A window scrolled within its least size does not take the drag over.
        preventStealing: true
        onPressed: mouse => root.changed(root.value_at(mouse.x))
        onPositionChanged: mouse => { if (pressed) root.changed(root.value_at(mouse.x)) }
    }

    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 3; radius: 6 }
    }
}
