import QtQuick
import Reelwarden

// A soft drop shadow under a popup's panel, from a Theme shadow (blur, colour, offset): a stack of
// rounded layers that fade outwards, since Qt 6.4 blurs only through shader effects, which the
// software renderer used without a graphics device does not draw.
Item {
    id: root
    property var shadow: Theme.shadow_card
    property real radius: 6
    readonly property int layers: 6

    Repeater {
        model: root.layers
        Rectangle {
            required property int index
            readonly property real spread: root.shadow.blur / 2 * (index + 1) / root.layers
            x: root.shadow.x - spread
            y: root.shadow.y - spread
            width: root.width + 2 * spread
            height: root.height + 2 * spread
            radius: root.radius + spread
            color: Qt.rgba(root.shadow.color.r, root.shadow.color.g, root.shadow.color.b,
                           root.shadow.color.a / root.layers)
        }
    }
}
