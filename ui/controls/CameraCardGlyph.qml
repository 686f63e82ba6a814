import QtQuick
import QtQuick.Shapes
import Reelwarden

// The picture of a camera's memory card: its outline with the top-right corner cut off.
Shape {
    width: 38
    height: 52

    ShapePath {
        fillColor: Theme.surface
        strokeColor: Theme.border_strong
        strokeWidth: 1
        PathSvg {
            path: "M5 1.5H27L35 9.5V47A2.5 2.5 0 0 1 32.5 49.5H5A2.5 2.5 0 0 1 2.5 47V4A2.5 2.5 0 0 1 5 1.5Z"
        }
    }
}
