import QtQuick
import Reelwarden

// The inspector's mixer: one row for every track of the clip, shown or not, so that an unticked
// track can be ticked again.
Column {
    id: root
    property QtObject state

    width: 376
    leftPadding: 8
    bottomPadding: 8
    spacing: 4

    Repeater {
        model: root.state ? root.state.mixer_tracks : null
        InspectorTrackRow {
            state: root.state
        }
    }
}
