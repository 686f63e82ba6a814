import QtQuick
import QtQuick.Templates as T
import Reelwarden

// The dividing line between groups of a card menu.
T.MenuSeparator {
    property bool shown: true

    visible: shown
    Accessible.ignored: !shown
    implicitWidth: 232
    implicitHeight: shown ? 9 : 0
    height: implicitHeight
    padding: 0
    contentItem: Item {
        Rectangle {
            y: 4
            width: parent.width
            height: 1
            color: Theme.border
        }
    }
}
