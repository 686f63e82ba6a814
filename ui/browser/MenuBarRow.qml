import QtQuick
import QtQuick.Templates as T
import Reelwarden

// The main window's menu bar, drawn in the window (Qt Quick has no native one on Linux): one title
// per menu on a row at least 40 high, with a hairline below.
T.MenuBar {
    id: root
    // Whether the menu about to open was asked for by the pointer; its menu then highlights nothing.
    property bool pointer_opening
    // The control of the window's content (the bar is part of it) that had the keyboard last.
    property Item keyboard_before: null

    // Opens menu `index` as its title's click does, with its first entry under the keyboard.
    function open_from_keyboard(index: int) {
        const title = itemAt(index)
        if (!title) return
        pointer_opening = false
        title.clicked()
    }
    // The keyboard goes back to the control that had it before the menus.
    function give_keyboard_back() {
        if (keyboard_before && keyboard_before.visible) keyboard_before.forceActiveFocus(Qt.OtherFocusReason)
    }
    function encloses(outer: Item, inner: Item): bool {
        for (let item = inner; item; item = item.parent)
            if (item === outer) return true
        return false
    }
    readonly property Connections focus_watch: Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            const now = root.Window.window.activeFocusItem
            if (now && !root.encloses(root, now) && root.encloses(root.parent, now)) root.keyboard_before = now
        }
    }
    implicitWidth: contentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(40, contentHeight + topPadding + bottomPadding)
    leftPadding: 6
    rightPadding: 6
    topPadding: 6
    bottomPadding: 6
    spacing: 2

    delegate: MenuBarTitle {}
    contentItem: Row {
        spacing: root.spacing
        Repeater { model: root.contentModel }
    }
    background: Rectangle {
        color: Theme.window_background
        Rectangle {
            y: parent.height - 1
            width: parent.width
            height: 1
            color: Theme.border
        }
    }
}
