import QtQuick
import Reelwarden

// A warning across the top of a window: word-wrapped text on a surface, a line along the bottom.
// Its height follows the wrapped text.
Rectangle {
    id: root
    property string text

    implicitHeight: notice.implicitHeight + 16
    color: Theme.surface_2
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    PlainText {
        id: notice
        x: 12
        y: 8
        width: Math.max(root.width - 20, 0)
        height: Math.max(root.height - 16, 0)
        text: root.text
        color: Theme.warning
        wrapMode: Text.WordWrap
        Accessible.ignored: true
    }

    Rectangle {
        y: root.height - 1
        width: root.width
        height: 1
        color: Theme.border
    }
}
