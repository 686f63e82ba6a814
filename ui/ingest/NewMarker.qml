import QtQuick
import Reelwarden

// "New" on the top edge of the source card, for a camera card not seen before.
Rectangle {
    width: Math.ceil(label.implicitWidth) + 16
    height: 20
    radius: 10
    color: Theme.accent

    SmallLabel {
        id: label
        x: (parent.width - width) / 2
        y: (20 - height) / 2
        text: "New"
        color: Theme.on_accent
    }
}
