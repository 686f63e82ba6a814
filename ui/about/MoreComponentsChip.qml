import QtQuick
import Reelwarden

// "+12 more": the names the list leaves out; a click shows them all.
Rectangle {
    id: root
    property int count
    signal clicked()

    width: Math.ceil(label.implicitWidth) + 24
    height: 28
    radius: 14
    color: "transparent"
    border.width: 1
    border.color: Theme.accent
    Accessible.role: Accessible.Button
    Accessible.name: "Show all components"
    Accessible.onPressAction: root.clicked()

    MoreLabel {
        id: label
        x: 12
        y: Math.round((28 - height) / 2)
        count: root.count
        Accessible.ignored: true
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
