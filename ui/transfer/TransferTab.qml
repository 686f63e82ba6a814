import QtQuick
import Reelwarden
import "../controls/activation.js" as Activation

// One switch of the Files / Log row: its label, then a plain count or a red badge of problems, and an
// accent underline while it is the current one. A Tab stop: Space and Enter switch to it.
Item {
    id: root
    property string label
    property string count_text
    property int problem_count: 0
    property bool active: false
    signal clicked()

    implicitWidth: 8 + Math.ceil(title.implicitWidth) + 12
                   + (problem_count > 0 ? badge_width : Math.ceil(count.implicitWidth))
    implicitHeight: 44
    height: 44
    readonly property real badge_width: Math.max(Math.ceil(number.implicitWidth) + 8, 20)

    Accessible.role: Accessible.PageTab
    Accessible.name: label
    Accessible.selected: active
    Accessible.onPressAction: root.clicked()
    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.activates(event)) root.clicked() }

    Row {
        x: 4
        height: 44
        spacing: 12
        BoldLabel {
            id: title
            text: root.label
            height: 44
            verticalAlignment: Text.AlignVCenter
            color: root.active ? Theme.text : Theme.text_secondary
        }
        RegularLabel {
            id: count
            objectName: "TransferTabCount"
            visible: root.problem_count <= 0
            text: root.count_text
            height: 44
            color: Theme.text_secondary
        }
        Rectangle {
            objectName: "TransferTabBadge"
            visible: root.problem_count > 0
            width: root.badge_width
            height: 20
            y: 12
            radius: 10
            color: Theme.danger
            SmallLabel {
                id: number
                text: String(root.problem_count)
                font.weight: 600
                color: Theme.dark ? "#2A0B08" : "#FFFFFF"
                x: (parent.width - implicitWidth) / 2
                y: (20 - implicitHeight) / 2
            }
        }
    }
    Loader {
        objectName: "TransferTabUnderline"
        active: root.active
        visible: active
        y: 41
        width: root.width
        height: 3
        sourceComponent: Rectangle { radius: 1.5; color: Theme.accent }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: -2; radius: 4 }
    }
}
