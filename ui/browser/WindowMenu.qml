import QtQuick
import QtQuick.Templates as T
import Reelwarden

// One menu of the menu bar: its entries on the program's popup panel; Escape or a click outside
// closes it. Up and Down move between its entries, Left and Right to the next menus. Opened by
// keys or assistive technology (not by the pointer) it puts its first entry under the keyboard.
T.Menu {
    id: root
    readonly property var bar: parent && parent.menuBar ? parent.menuBar : null

    // The first entry that can be chosen takes the keyboard; in a menu with none (Image with no photo),
    // the list does, so that Left, Right and Escape still reach the menu bar.
    function highlight_first() {
        for (let i = 0; i < count; ++i) {
            const entry = itemAt(i)
            if (entry && entry.enabled && entry.text !== undefined) {
                currentIndex = i
                entry.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
        contentItem.forceActiveFocus(Qt.TabFocusReason)
    }
    implicitWidth: Math.max(240, contentWidth + leftPadding + rightPadding)
    implicitHeight: contentHeight + topPadding + bottomPadding
    padding: 4
    margins: 0
    overlap: 0
    closePolicy: T.Popup.CloseOnPressOutside | T.Popup.CloseOnEscape

    onOpened: {
        const by_pointer = bar && bar.pointer_opening
        if (bar) bar.pointer_opening = false
        if (!by_pointer) highlight_first()
    }

    delegate: MenuEntry {}
    contentItem: ListView {
        implicitWidth: {
            let widest = 0
            for (let i = 0; i < root.count; ++i)
                widest = Math.max(widest, root.itemAt(i).implicitWidth)
            return widest
        }
        implicitHeight: contentHeight
        model: root.contentModel
        interactive: false
        clip: true
        currentIndex: root.currentIndex
        // Left and Right go on to the menu bar, which opens the next menu.
        Keys.onPressed: event => {
            if (root.bar && (event.key === Qt.Key_Left || event.key === Qt.Key_Right)) root.bar.pointer_opening = false
            event.accepted = false
        }
    }
    background: PopupPanel {}
}
