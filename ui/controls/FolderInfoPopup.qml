import QtQuick
import Reelwarden

// The folder tab's popup: the folder's full path and a button that shows it in the file manager.
// Clicks inside keep it open; a click outside or Escape closes it. The tab makes a new one at each
// opening.
ControlPopup {
    id: root
    property string path
    signal reveal_clicked()
    title: "Folder"
    // Its one control has the keyboard from the start.
    onOpened: reveal_button.forceActiveFocus(Qt.TabFocusReason)

    x: 0
    y: 36
    width: 480
    implicitHeight: contentHeight + topPadding + bottomPadding
    padding: 12

    contentItem: Column {
        spacing: 8
        Text {
            objectName: "caption"
            width: 456
            text: "Folder"
            font.pixelSize: 13
            color: Theme.text_secondary
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        MonoText {
            objectName: "path_text"
            width: 456
            text: root.path
            wrapMode: Text.WrapAnywhere
            clip: false
        }
        Item {
            objectName: "button_row"
            width: 456
            height: 32
            PushButton {
                id: reveal_button
                objectName: "reveal_button"
                width: Math.max(min_width, Math.min(implicitWidth, 456))
                text: DesktopWords.show_in_file_manager
                onClicked: root.reveal_clicked()
            }
        }
    }
}
