import QtQuick
import QtQuick.Templates as T
import Reelwarden

// One menu of the menu bar: its entries on the program's popup panel; Escape or a click outside
// closes it.
T.Menu {
    id: root
    implicitWidth: Math.max(240, contentWidth + leftPadding + rightPadding)
    implicitHeight: contentHeight + topPadding + bottomPadding
    padding: 4
    margins: 0
    overlap: 0
    closePolicy: T.Popup.CloseOnPressOutside | T.Popup.CloseOnEscape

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
    }
    background: PopupPanel {}
}
