import QtQuick
import QtQuick.Shapes
import Reelwarden

// The picture of a memory card: an outline with a cut corner and four contact pins.
Item {
    id: root
    implicitWidth: 38
    implicitHeight: 52
    width: 38
    height: 52

    Shape {
        anchors.fill: parent
        ShapePath {
            fillColor: Theme.surface
            strokeColor: Theme.border_strong
            strokeWidth: 1
            startX: 5
            startY: 1.5
            PathLine { x: 27; y: 1.5 }
            PathLine { x: 35; y: 9.5 }
            PathLine { x: 35; y: 47 }
            PathQuad { x: 32.5; y: 49.5; controlX: 35; controlY: 49.5 }
            PathLine { x: 5; y: 49.5 }
            PathQuad { x: 2.5; y: 47; controlX: 2.5; controlY: 49.5 }
            PathLine { x: 2.5; y: 4 }
            PathQuad { x: 5; y: 1.5; controlX: 2.5; controlY: 1.5 }
        }
    }

    Repeater {
        model: 4
        Rectangle {
            required property int index
            x: 9 + 5.5 * index
            y: 6
            width: 3
            height: 8
            radius: 1
            color: Theme.text_secondary
        }
    }
}
