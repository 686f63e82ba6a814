import QtQuick
import QtQuick.Templates as T
import Reelwarden

// A card's context menu and its submenus: rows of 28 px on the raised popup frame. Hidden
// entries take no room, so an entry's condition can change while the menu is open.
T.Menu {
    id: root
    property bool shown: true  // a submenu's entry in its parent menu
    property bool disposable  // a menu made for one opening: it goes when it closes
    implicitWidth: 240
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
    padding: 4
    // Kept inside the window whole: without margins Qt would narrow a menu that passes its edge.
    margins: 0
    cascade: true
    overlap: 4
    delegate: CardMenuItem { shown: !subMenu || subMenu.shown }
    onClosed: if (disposable) destroy()

    background: Item {
        PopupShadow { anchors.fill: parent; radius: 10 }
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: Theme.surface_3
            border.width: 1
            border.color: Theme.border
        }
    }
    contentItem: ListView {
        implicitHeight: contentHeight
        model: root.contentModel
        interactive: false
        clip: true
        currentIndex: root.currentIndex
    }
}
