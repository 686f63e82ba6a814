import QtQuick
import Reelwarden

// The program's mark: a rounded square in the accent colour with the initial.
Rectangle {
    radius: width * 0.22
    color: Theme.accent
    Accessible.role: Accessible.Graphic
    Accessible.name: "Reelwarden"

    Text {
        anchors.centerIn: parent
        font.pixelSize: parent.height * 0.55
        font.weight: 700
        color: Theme.on_accent
        text: "R"
    }
}
