import QtQuick
import Reelwarden

// One destination or cloud card: name and status, where it goes and its role, the bar and the summary.
Rectangle {
    id: root
    property string name
    property string detail
    property string role
    property string status
    property string summary
    property real progress
    property int state_kind
    property bool cloud: false

    implicitHeight: column.implicitHeight + 24
    radius: 8
    color: Theme.surface
    border.width: 1
    border.color: Theme.border

    Column {
        id: column
        x: 12
        y: 12
        width: root.width - 24
        spacing: 6
        Item {
            width: parent.width
            height: 16
            BoldLabel { width: parent.width - indicator.implicitWidth - 8; height: 16; text: root.name; elide: Text.ElideRight }
            StatusIndicator {
                id: indicator
                anchors.right: parent.right
                width: Math.min(implicitWidth, parent.width / 2)
                height: 16
                alignment: Qt.AlignRight
                kind: root.state_kind
                text: root.status
            }
        }
        RegularLabel {
            width: parent.width
            text: root.role + " · " + root.detail
            color: Theme.text_secondary
            elide: Text.ElideMiddle
        }
        ProgressBar { width: parent.width; value: root.progress; tone: root.state_kind }
        RegularLabel {
            width: parent.width
            text: root.summary
            color: Theme.text_secondary
            wrapMode: root.cloud ? Text.WordWrap : Text.NoWrap
        }
    }
}
