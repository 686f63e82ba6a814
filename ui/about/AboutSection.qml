import QtQuick
import Reelwarden

// One section of the About window: a bold title over its lines, 16 px above and below.
Column {
    property string title
    default property alias content: lines.data

    width: 480
    topPadding: 16
    bottomPadding: 16
    spacing: 8

    BoldLabel {
        width: parent.width
        text: parent.title
    }
    Column {
        id: lines
        width: parent.width
        spacing: 8
    }
}
