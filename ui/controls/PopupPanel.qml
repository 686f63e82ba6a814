import QtQuick
import Reelwarden

// The panel of the program's own popups: a rounded frame on the popup surface, with its shadow.
Item {
    PopupShadow { anchors.fill: parent }
    Rectangle {
        anchors.fill: parent
        radius: 6
        border.width: 1
        color: Theme.surface_3
        border.color: Theme.border
    }
}
