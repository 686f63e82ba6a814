import QtQuick
import QtQuick.Window
import Reelwarden

// Says what a slot of the window holds when that changes while the window shows ("Backup: SHUTTLE",
// "Backup removed"): a choice made by a tile's or a card's menu, a drop or a dialog is heard as made, also
// where the keyboard goes on elsewhere (past the tile now used). A change in the window's first second is
// part of its opening (the drives' names read) and not said, unless the slot is `said_on_opening`: then
// what it holds is said as the window shows, and what comes in its first second with it (the card whose
// mount brings the window up), wherever the keyboard is.
Item {
    id: root
    required property string slot_name
    required property string held  // the card's name, empty while the slot is empty
    property bool said_on_opening: false
    property real shown_at: 0

    function opening(): bool { return Date.now() - shown_at < 1000 }
    function say() {
        said.text = held !== "" ? slot_name + ": " + held : slot_name + " removed"
        said.show_again()
    }

    onHeldChanged: {
        if (!Window.window || !Window.window.visible || (opening() && !said_on_opening)) return
        say()
    }
    Component.onCompleted: if (Window.window && Window.window.visible) shown_at = Date.now()

    Connections {
        target: root.Window.window
        function onVisibleChanged() {
            if (!root.Window.window.visible) return
            root.shown_at = Date.now()
            if (root.said_on_opening && root.held !== "") root.say()
        }
    }

    Announcement { id: said; objectName: "said" }
}
