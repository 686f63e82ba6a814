import QtQuick
import QtQuick.Templates as T
import Reelwarden

// One title of the menu bar; highlighted while its menu is open or the pointer is over it.
T.MenuBarItem {
    id: root
    implicitWidth: Math.ceil(label.implicitWidth) + leftPadding + rightPadding
    implicitHeight: 28
    leftPadding: 10
    rightPadding: 10
    hoverEnabled: true
    Accessible.name: text
    onPressed: if (menuBar) menuBar.pointer_opening = true
    onHoveredChanged: if (hovered && menuBar) menuBar.pointer_opening = true

    contentItem: RegularLabel {
        id: label
        text: root.text
        Accessible.ignored: true
    }
    background: Rectangle {
        radius: 4
        color: root.highlighted || root.hovered ? Theme.surface_hover : "transparent"
    }
}
