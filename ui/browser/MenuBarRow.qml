import QtQuick
import QtQuick.Templates as T
import Reelwarden

// The main window's menu bar, drawn in the window (Qt Quick has no native one on Linux): one title
// per menu on a row at least 40 high, with a hairline below.
T.MenuBar {
    id: root
    // Whether the menu about to open was asked for by the pointer; its menu then highlights nothing.
    property bool pointer_opening

    // Opens menu `index` as its title's click does, with its first entry under the keyboard.
    function open_from_keyboard(index: int) {
        const title = itemAt(index)
        if (!title) return
        pointer_opening = false
        title.clicked()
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
