import QtQuick
import Reelwarden

// "Used under": the licence the program uses the toolkit under, why it may, and a link to the terms.
Rectangle {
    id: root
    property string licence
    property string note
    property string terms  // without a scheme
    signal open(string address)

    implicitHeight: Math.max(texts.height, links.height) + 32
    height: implicitHeight
    radius: 10
    border.width: 1
    border.color: Theme.border
    color: Theme.dark ? "#242426" : "#FFFFFF"

    Column {
        id: texts
        x: 16
        y: 16
        width: root.width - 48 - links.width
        spacing: 4
        BoldLabel { width: parent.width; text: "Used under" }
        RegularLabel { width: parent.width; text: root.licence }
        RegularLabel {
            width: parent.width
            wrapMode: Text.WordWrap
            color: Theme.text_secondary
            text: root.note
        }
    }
    Row {
        id: links
        x: root.width - 16 - width
        y: 16
        spacing: 8
        LinkText {
            width: implicitWidth
            height: 24
            text: root.terms
            onClicked: root.open("https://" + root.terms)
        }
        IconButton {
            icon: "open-external"
            label: "Open " + root.terms
            onClicked: root.open("https://" + root.terms)
        }
    }
}
