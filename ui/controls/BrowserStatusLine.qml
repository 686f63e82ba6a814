import QtQuick
import Reelwarden

// The main window's bottom strip: a hairline over one line of small muted text.
Rectangle {
    id: root
    property string text

    implicitWidth: label.implicitWidth + 24
    implicitHeight: 24
    height: 24
    color: Theme.window_background

    Rectangle {
        width: root.width
        height: 1
        color: Theme.border
    }
    RegularLabel {
        id: label
        x: 12
        width: Math.max(root.width - 24, 0)
        height: 24
        font.pixelSize: 12
        text: root.text
        color: Theme.text_secondary
    }
}
