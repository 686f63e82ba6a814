import QtQuick
import Reelwarden

// A 6 px bar showing a fraction from 0 to 1; `tone` 1 success, 2 warning, 3 danger, else accent.
Rectangle {
    id: root
    property real value
    property int tone

    implicitWidth: 200
    implicitHeight: 6
    radius: 3
    color: Theme.separator_1

    Rectangle {
        width: Math.max(0, Math.min(root.value, 1)) * root.width
        height: root.height
        radius: 3
        color: root.tone === 1 ? Theme.success : root.tone === 2 ? Theme.warning
             : root.tone === 3 ? Theme.danger : Theme.accent
    }
}
