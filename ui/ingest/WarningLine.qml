import QtQuick
import Reelwarden

// One line under the Transfer preview: a pictogram, a bold title at its own width, a message that
// takes the rest and is elided, and an optional link at the right end. Never wraps: the line is
// 4 px taller than the taller of 16 px and its texts. The link reads as what the line says, after
// `subject`, what the line is about where the title does not name it (the drive of a destination).
Item {
    id: root
    property string icon: "warning"
    property color icon_color: Theme.warning
    property string title
    property color title_color: Theme.warning
    property string message
    property string link                   // empty: no link
    property string subject
    // The line said in one: title, then message.
    readonly property string reading: message !== "" ? title + ": " + message : title
    signal link_clicked()

    readonly property real link_width: link === "" ? 0 : Math.ceil(link_text.implicitWidth)
    readonly property real texts_width: Math.max(width - 16 - 16 - (link === "" ? 0 : link_width + 8), 0)

    implicitHeight: 4 + Math.max(16, title_label.implicitHeight, message_label.implicitHeight,
                                 link === "" ? 0 : link_text.implicitHeight)
    height: implicitHeight

    Icon {
        objectName: "icon"
        y: (root.height - 16) / 2
        source: root.icon
        color: root.icon_color
    }
    RegularLabel {
        id: title_label
        objectName: "title"
        x: 24
        y: 4
        width: Math.min(Math.ceil(implicitWidth), root.texts_width)
        height: root.height - 4
        text: root.title
        font.weight: 600
        color: root.title_color
    }
    RegularLabel {
        id: message_label
        objectName: "message"
        x: title_label.x + title_label.width + 8
        y: 4
        width: Math.max(root.texts_width - title_label.width, 0)
        height: root.height - 4
        text: root.message
        color: Theme.text_secondary
    }
    LinkText {
        id: link_text
        objectName: "link"
        visible: root.link !== ""
        x: root.width - width
        y: 4
        width: root.link_width
        height: root.height - 4
        text: root.link
        Accessible.role: Accessible.Button
        Accessible.description: root.subject !== "" ? root.subject + ", " + root.reading : root.reading
        onClicked: root.link_clicked()
    }
}
