import QtQuick
import QtQuick.Templates as T
import Reelwarden

// The line between groups of a menu's entries.
T.MenuSeparator {
    implicitWidth: 200
    implicitHeight: 9
    width: ListView.view ? ListView.view.width : implicitWidth
    contentItem: Rectangle {
        implicitHeight: 1
        color: Theme.border
    }
    topPadding: 4
    bottomPadding: 4
    leftPadding: 8
    rightPadding: 8
}
