import QtQuick
import Reelwarden

// The busy sign: an arc that turns while `indeterminate`; it shows no value.
Item {
    id: root
    property bool indeterminate: true
    property color color: StylePalette.accent
    // What assistive technology reads as the range; there is no value while it turns.
    readonly property real minimumValue: 0
    readonly property real maximumValue: 1

    implicitWidth: 16
    implicitHeight: 16
    Accessible.role: Accessible.ProgressBar

    Icon {
        id: arc
        width: root.width
        height: root.height
        source: "spinner"
        color: root.color
        RotationAnimator on rotation {
            running: root.indeterminate && root.visible
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
        }
    }
}
