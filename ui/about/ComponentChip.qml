import QtQuick
import Reelwarden

// One component name in a pill, 12 px either side.
Rectangle {
    id: root
    property string text

    width: Math.ceil(label.implicitWidth) + 24
    height: 28
    radius: 14
    color: Theme.dark ? "#3A3A3C" : "#FFFFFF"

    MonoText {
        id: label
        x: 12
        y: Math.round((28 - height) / 2)
        text: root.text
    }
}
