import QtQuick
import Reelwarden

// The "Choose folder…" tile's menu: a folder dialog for the source or the primary destination.
MenuPopup {
    id: root
    title: "Choose folder"

    function choose(role: int) {
        close()
        IngestWindowState.choose_folder(role)
    }

    PopupMenuButton { width: parent.width; text: "Choose source folder…"; onClicked: root.choose(Slot.Source) }
    PopupMenuButton { width: parent.width; text: "Choose destination folder…"; onClicked: root.choose(Slot.Primary) }
}
