import QtQuick
import Reelwarden
import "../controls/stepping.js" as Stepping

// A slider that snaps to stops, one label under each: the first stop at the left edge, the last at
// the right. A press jumps to the nearest stop and a drag moves stop by stop; each move to another
// stop sets `current_index`, then reports it through `index_changed`. It is a Tab stop: Left and Right
// (Down and Up, Home and End, and assistive technology's Decrease and Increase) move stop by stop.
Item {
    id: root
    property var labels: []             // a list of strings, one per stop
    property int current_index
    signal index_changed(int index)

    readonly property int count: labels ? labels.length || 0 : 0
    readonly property real step_width: width / Math.max(count - 1, 1)
    readonly property real thumb_x: step_width * current_index - 8

    function label_at(index: int): string {
        const entry = index >= 0 && index < count ? labels[index] : undefined
        return entry === undefined || entry === null ? "" : String(entry)
    }

    function pick(position: real) {
        choose(Stepping.nearest_stop(position, step_width, count))
    }
    function choose(stop: int) {
        stop = Math.max(0, Math.min(stop, count - 1))
        if (stop === current_index) return
        current_index = stop
        index_changed(stop)
    }

    implicitHeight: 36
    height: 36

    Item {
        id: slider_area
        width: root.width
        height: 20
        Accessible.role: Accessible.Slider
        Accessible.name: "Zoom"
        Accessible.description: root.label_at(root.current_index)
        Accessible.onIncreaseAction: root.choose(root.current_index + 1)
        Accessible.onDecreaseAction: root.choose(root.current_index - 1)
        activeFocusOnTab: true
        Keys.onPressed: event => {
            const stop = event.key === Qt.Key_Left || event.key === Qt.Key_Down ? root.current_index - 1
                       : event.key === Qt.Key_Right || event.key === Qt.Key_Up ? root.current_index + 1
                       : event.key === Qt.Key_Home ? 0
                       : event.key === Qt.Key_End ? root.count - 1
                       : NaN
            event.accepted = !Number.isNaN(stop)
            if (event.accepted) root.choose(stop)
        }
        Loader {
            active: slider_area.activeFocus
            visible: active
            sourceComponent: FocusRing { target: slider_area; margin: 2; radius: 6 }
        }

        Rectangle { y: 8; width: root.width; height: 4; radius: 2; color: Theme.separator_1 }
        Rectangle {
            objectName: "filled"
            y: 8
            width: root.current_index * root.step_width
            height: 4
            radius: 2
            color: Theme.accent
        }
        Rectangle {
            x: root.thumb_x
            y: 3
            width: 16
            height: 16
            radius: 8
            color: Qt.rgba(0, 0, 0, 0x40 / 255)
        }
        Rectangle {
            objectName: "thumb"
            x: root.thumb_x
            y: 2
            width: 16
            height: 16
            radius: 8
            color: Theme.surface
            border.width: 1
            border.color: Theme.border_strong
        }
        MouseArea {
            anchors.fill: parent
            // A window scrolled within its least size does not take the drag over.
            preventStealing: true
            onPressed: mouse => root.pick(mouse.x)
            onPositionChanged: mouse => { if (pressed) root.pick(mouse.x) }
        }
    }

    Repeater {
        model: root.labels
        SmallLabel {
            required property int index
            required property var modelData
            x: index * root.step_width - 10
            y: 22 + (14 - height) / 2
            width: 20
            text: modelData === undefined || modelData === null ? "" : String(modelData)
            color: index === root.current_index ? Theme.text : Theme.text_secondary
            elide: Text.ElideNone
        }
    }
}
