import QtQuick
import Reelwarden

// The "Default" capsule beside the default verification: accent text in a pale accent pill.
Rectangle {
    implicitWidth: Math.ceil(caption.implicitWidth) + 24
    implicitHeight: Math.ceil(caption.implicitHeight) + 4
    radius: height / 2
    color: Theme.accent_soft
    border.width: 1
    border.color: Theme.accent
    SmallLabel {
        id: caption
        x: 12
        y: 2
        text: "Default"
        color: Theme.accent
    }
}
