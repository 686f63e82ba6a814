import QtQuick
import QtQuick.Templates as T
import Reelwarden

// One menu of the menu bar: its entries on the program's popup panel; Escape or a click outside
// closes it, and the keyboard goes back where it was. Up and Down go round its entries, Left and Right
// on to the neighbouring menus. Opened by keys or assistive technology (not by the pointer) it puts its
// first entry under the keyboard.
T.Menu {
    id: root
    readonly property var bar: parent && parent.menuBar ? parent.menuBar : null

    function choosable(index: int): bool {
        const entry = itemAt(index)
        return entry !== null && entry.enabled && entry.text !== undefined
    }
    function highlight(index: int) {
        currentIndex = index
        itemAt(index).forceActiveFocus(Qt.TabFocusReason)
    }
    // The first entry that can be chosen takes the keyboard; in a menu with none (Image with no photo),
    // the list does, so that Left, Right and Escape still work.
    function highlight_first() {
        for (let i = 0; i < count; ++i) {
            if (choosable(i)) {
                highlight(i)
                return
            }
        }
        contentItem.forceActiveFocus(Qt.TabFocusReason)
    }
    // The next entry that can be chosen, `by` 1 down or -1 up, round from the last to the first and back;
    // in a menu with none the keyboard stays where it is.
    function step(by: int) {
        const from = currentIndex >= 0 ? currentIndex : by > 0 ? -1 : count
        for (let n = 1; n <= count; ++n) {
            const index = ((from + by * n) % count + count) % count
            if (choosable(index)) {
                highlight(index)
                return
            }
        }
    }
    // The neighbouring menu, `by` 1 to the right or -1 to the left, round the bar, opens before this
    // one closes: the keyboard passes straight from menu to menu, never back to the window between.
    function open_neighbour(by: int) {
        let index = 0
        while (index < bar.count && bar.menuAt(index) !== root) ++index
        const next = (index + by + bar.count) % bar.count
        bar.pointer_opening = false
        bar.menuAt(next).open()
        bar.itemAt(next).clicked()  // the bar's own switch: its title highlighted, this menu closed
    }
    implicitWidth: Math.max(240, contentWidth + leftPadding + rightPadding)
    implicitHeight: contentHeight + topPadding + bottomPadding
    padding: 4
    margins: 0
    overlap: 0
    closePolicy: T.Popup.CloseOnPressOutside | T.Popup.CloseOnEscape

    // Opened by the pointer it highlights nothing, but its keys work all the same. Closed, it lets go of
    // the keyboard, which would otherwise fall to the list first at the next opening.
    onOpened: {
        const by_pointer = bar && bar.pointer_opening
        if (bar) bar.pointer_opening = false
        if (by_pointer) contentItem.forceActiveFocus(Qt.PopupFocusReason)
        else highlight_first()
    }
    onClosed: contentItem.focus = false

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
        // Heard as the menu when it holds the keyboard itself: opened by the pointer, or with nothing to
        // choose.
        Accessible.role: Accessible.PopupMenu
        Accessible.name: root.title
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Up || event.key === Qt.Key_Down)
                root.step(event.key === Qt.Key_Down ? 1 : -1)
            else if (root.bar && (event.key === Qt.Key_Left || event.key === Qt.Key_Right))
                root.open_neighbour(event.key === Qt.Key_Right ? 1 : -1)
            else
                return
            event.accepted = true
        }
    }
    background: PopupPanel {}
}
