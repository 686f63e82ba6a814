import QtQuick
import Reelwarden

// What the browser shows while no folder is open.
Rectangle {
    id: root
    color: Theme.backdrop
    implicitWidth: Math.ceil(Math.max(title.implicitWidth, hint.implicitWidth))
    implicitHeight: title.implicitHeight + 8 + hint.implicitHeight

    Column {
        width: root.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        BodyText {
            id: title
            width: root.width
            text: "No project open"
            font.pixelSize: 15
            font.weight: 600
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideNone
        }
        BodyText {
            id: hint
            width: root.width
            text: "Ingest a card (File › Ingest…) or open a folder (File › Open Folder…)."
            color: Theme.text_secondary
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideNone
        }
    }
}
