import QtQuick
import Reelwarden

// What a volume tile's click offers: its roles in the next ingest, and Eject.
MenuPopup {
    id: root
    title: "Volume"
    property bool cloud   // a cloud account takes only the destination roles
    signal action(string word)

    function choose(word: string) {
        close()
        action(word)
    }

    PopupMenuButton { width: parent.width; visible: !root.cloud; text: "Use as source"; onClicked: root.choose("source") }
    PopupMenuButton { width: parent.width; text: "Use as primary destination"; onClicked: root.choose("primary") }
    PopupMenuButton { width: parent.width; text: "Use as backup"; onClicked: root.choose("backup") }
    PopupMenuButton { width: parent.width; visible: !root.cloud; text: "Eject"; onClicked: root.choose("eject") }
}
