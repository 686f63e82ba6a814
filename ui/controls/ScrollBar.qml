import QtQuick
import QtQuick.Templates as T
import Reelwarden

// The program's scroll bar: a thin rounded handle that shows only while there is something to
// scroll to, darker under the pointer and while dragged. Attach it with
// `T.ScrollBar.vertical: ScrollBar {}` (or `.horizontal`).
T.ScrollBar {
    id: root
    readonly property bool needed: size < 1.0 && size > 0

    implicitWidth: orientation === Qt.Vertical ? 8 : 0
    implicitHeight: orientation === Qt.Horizontal ? 8 : 0
    padding: 1
    minimumSize: 0.1
    policy: T.ScrollBar.AsNeeded
    visible: needed
    Accessible.role: Accessible.ScrollBar

    contentItem: Rectangle {
        implicitWidth: 6
        implicitHeight: 6
        radius: 3
        color: root.pressed ? Theme.text_secondary : Theme.border_strong
        opacity: root.pressed || root.hovered ? 1.0 : 0.8
    }
}
