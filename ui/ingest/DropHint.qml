import QtQuick
import Reelwarden

// An empty slot: two centred lines in a frame that lights up while a drop would land here.
Rectangle {
    id: root
    property string title
    property string subtitle
    property bool highlighted

    radius: 10
    color: highlighted ? Theme.accent_soft : "transparent"
    border.width: highlighted ? 2 : 1
    border.color: highlighted ? Theme.accent : Theme.border_strong

    Column {
        width: root.width
        y: (root.height - height) / 2
        spacing: 4

        BoldLabel {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.title
        }
        RegularLabel {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.subtitle
            color: Theme.text_secondary
        }
    }
}
