import QtQuick
import Reelwarden

// The drop area over a slot: the controller decides what the slot takes, from the drag's text and
// files. `containsDrag` is true only while the drag over it is accepted.
DropArea {
    property int role  // a Slot

    onEntered: drag => { drag.accepted = IngestWindowState.accepts_drop(role, drag.text, drag.urls) }
    onDropped: drop => {
        IngestWindowState.drop(role, drop.text, drop.urls)
        drop.accept(Qt.CopyAction)
    }
}
