import QtQuick
import Reelwarden

// The keyboard focus mark: a 2 px accent ring `margin` px outside `target`. Hosts place it in a
// Loader at the target's origin, active while the target has the focus.
Rectangle {
    property Item target
    property real margin: 4
    x: -margin
    y: -margin
    width: (target ? target.width : 0) + 2 * margin
    height: (target ? target.height : 0) + 2 * margin
    color: "transparent"
    border.width: 2
    border.color: Theme.accent
}
