import QtQuick
import QtQuick.Window
import Reelwarden

// A message or a confirmation over its owner's window: the level's icon, the title, the text, and OK
// alone or a confirming button with "Cancel". Escape and the window's close button answer Cancel.
Window {
    id: root
    property int level: MessageLevel.Information
    property string heading             // the title, also in the title bar
    property string message             // "\n\n" separates paragraphs
    property string confirm_label       // empty: OK alone
    readonly property bool confirms: confirm_label !== ""
    signal answered(int kind)           // 0 OK, 1 the confirming button, 2 Cancel

    title: heading
    flags: Qt.Dialog
    modality: Qt.WindowModal
    color: Theme.window_background
    width: 460
    height: layout.implicitHeight + 48
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height

    onClosing: close => root.answered(2)

    Item {
        anchors.fill: parent
        focus: true
        Keys.onEscapePressed: root.answered(2)
        Keys.onReturnPressed: root.answered(root.confirms ? 1 : 0)
        Keys.onEnterPressed: root.answered(root.confirms ? 1 : 0)

        Icon {
            id: icon
            x: 24
            y: 24
            width: 32
            height: 32
            source: root.level === MessageLevel.Error ? "circled-cross" : root.level === MessageLevel.Warning ? "warning" : "info"
            color: root.level === MessageLevel.Error ? Theme.danger : root.level === MessageLevel.Warning ? Theme.warning
                 : Theme.accent
        }

        Column {
            id: layout
            x: icon.x + icon.width + 16
            y: 24
            width: root.width - x - 24
            spacing: 10

            BoldLabel {
                width: parent.width
                text: root.heading
                font.pixelSize: 15
                wrapMode: Text.Wrap
                elide: Text.ElideNone
            }

            BodyText {
                objectName: "message_text"
                width: parent.width
                text: root.message
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                lineHeight: 1.15
            }

            Item {
                width: parent.width
                height: 16
            }

            Row {
                anchors.right: parent.right
                spacing: 8

                PushButton {
                    objectName: "cancel_button"
                    visible: root.confirms
                    text: "Cancel"
                    onClicked: root.answered(2)
                }
                PushButton {
                    objectName: "confirm_button"
                    kind: "primary"
                    text: root.confirms ? root.confirm_label : "OK"
                    onClicked: root.answered(root.confirms ? 1 : 0)
                }
            }
        }
    }
}
