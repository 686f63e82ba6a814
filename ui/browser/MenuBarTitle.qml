import QtQuick
import QtQuick.Templates as T
import Reelwarden

// One title of the menu bar; highlighted while its menu is open or the pointer is over it. The bar
// gives a title the keyboard when a second click or Press on it closes its menu, where no key would
// work: it goes back to the control that had it before, as from a menu closed by Escape.
T.MenuBarItem {
    id: root
    function hand_keyboard_back() {
        if (root.activeFocus && root.menuBar && !(root.menu && root.menu.visible)) root.menuBar.give_keyboard_back()
    }
    implicitWidth: Math.ceil(label.implicitWidth) + leftPadding + rightPadding
    implicitHeight: 28
    leftPadding: 10
    rightPadding: 10
    hoverEnabled: true
    Accessible.name: text
    onPressed: if (menuBar) menuBar.pointer_opening = true
    onHoveredChanged: if (menuBar) menuBar.pointer_opening = hovered
    onActiveFocusChanged: if (activeFocus) Qt.callLater(root.hand_keyboard_back)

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
