import QtQuick
import Reelwarden

// The picture of a disk drive, drawn from rectangles so that it follows the theme.
Rectangle {
    width: 59
    height: 41
    radius: 7
    color: Theme.surface
    border.width: 1
    border.color: Theme.border_strong

    Rectangle { x: 5.5; y: 29.5; width: 48; height: 3; color: Theme.border_strong }
    Rectangle { x: 7.5; y: 34; width: 14; height: 3.2; radius: 1.5; color: Theme.border_strong }
    Rectangle { x: 47; y: 34; width: 3.2; height: 3.2; radius: 1.6; color: Theme.text_secondary }
}
