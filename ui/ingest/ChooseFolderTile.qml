import QtQuick
import Reelwarden
import "../controls/activation.js" as Activation

// The last tile of the Volumes list: a folder chosen by dialog, as source or destination. A click,
// Space, Enter, the Menu key or Shift+F10 while it has the focus (then with the first entry
// focused), and assistive technology's press open its menu.
Rectangle {
    id: root
    property var menu: null

    function open_menu(from_keyboard: bool) {
        if (menu) menu.close()
        menu = choose_folder_menu.createObject(root, {x: 8, y: 112, opener: root, focus_first_entry: from_keyboard === true})
        menu.open()
    }

    objectName: "ChooseFolderTile"
    width: 142
    height: 128
    radius: 10
    color: area.containsMouse ? Theme.accent_soft : "transparent"
    border.width: area.containsMouse ? 2 : 1
    border.color: area.containsMouse ? Theme.accent : Theme.border_strong
    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.asks_for_menu(event) || Activation.activates(event)) root.open_menu(true) }
    Accessible.role: Accessible.Button
    Accessible.name: "Choose folder…"
    Accessible.onPressAction: open_menu(false)

    Component { id: choose_folder_menu; ChooseFolderMenu {} }

    Column {
        width: root.width
        y: (root.height - height) / 2
        spacing: 4

        Icon {
            x: 57
            width: 28
            height: 28
            source: "folder"
            color: Theme.text
        }
        BoldLabel {
            width: root.width
            horizontalAlignment: Text.AlignHCenter
            text: "Choose folder…"
        }
        RegularLabel {
            objectName: "choose_folder_note"
            x: 8
            width: root.width - 16
            horizontalAlignment: Text.AlignHCenter
            text: "Source or destination"
            color: Theme.text_secondary
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.open_menu(false)
    }

    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 0; radius: 10 }
    }
}
