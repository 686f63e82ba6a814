import QtQuick
import Reelwarden

// A separator filled with the border grey; the host gives its geometry.
Rectangle {
    implicitHeight: 1
    color: Theme.border
}
