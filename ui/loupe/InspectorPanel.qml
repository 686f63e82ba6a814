import QtQuick
import Reelwarden

// The "View" tab: the groups that fit the shown item's kind, packed at the top. `state` is the loupe
// window's; `flags` holds the five expanded flags (the window's too), which outlive the panel so that
// a closed group stays closed across items, tabs and kinds (the Histogram group keeps its own).
Item {
    id: root
    property QtObject state: LoupeWindowState
    property QtObject flags: state
    readonly property int kind: state ? state.media_kind : 0
    readonly property bool timed: kind !== MediaType.Photo
    readonly property bool audio: kind === MediaType.Audio

    function open(flag: string): bool { return flags ? Boolean(flags[flag]) : true }

    width: 400
    implicitHeight: column.implicitHeight

    component GroupHeader: CollapsibleGroup {
        id: header
        property string flag
        width: 376
        // The header flips its own `expanded`; the binding brings the window's flag back in, and
        // each change goes out to it.
        Binding on expanded { value: root.open(header.flag) }
        onExpandedChanged: if (root.flags && root.flags[flag] !== expanded) root.flags[flag] = expanded
    }

    Column {
        id: column
        width: 400
        padding: 12
        spacing: 8

        Loader {
            objectName: "playback_header"
            active: root.timed
            visible: active
            sourceComponent: GroupHeader { title: "Playback"; flag: "playback_expanded" }
        }
        Loader {
            objectName: "playback"
            active: root.timed && root.open("playback_expanded")
            visible: active
            sourceComponent: PlaybackGroup { state: root.state }
        }
        Loader {
            objectName: "waveform_header"
            active: root.audio
            visible: active
            sourceComponent: GroupHeader { title: "Waveform"; flag: "waveform_expanded" }
        }
        Loader {
            objectName: "waveform"
            active: root.audio && root.open("waveform_expanded")
            visible: active
            sourceComponent: WaveformGroup { state: root.state }
        }
        Loader {
            objectName: "tracks_header"
            active: root.audio
            visible: active
            sourceComponent: GroupHeader { title: "Tracks"; flag: "tracks_expanded" }
        }
        Loader {
            objectName: "tracks"
            active: root.audio && root.open("tracks_expanded")
            visible: active
            sourceComponent: TracksGroup { state: root.state }
        }
        Loader {
            objectName: "zoom_header"
            active: !root.audio
            visible: active
            sourceComponent: GroupHeader { title: "Zoom"; flag: "zoom_expanded" }
        }
        Loader {
            objectName: "zoom"
            active: !root.audio && root.open("zoom_expanded")
            visible: active
            sourceComponent: ZoomGroup { state: root.state }
        }
        Loader {
            objectName: "histogram"
            active: !root.audio
            visible: active
            sourceComponent: HistogramGroup { state: root.state }
        }
        Loader {
            objectName: "highlights_header"
            active: !root.audio
            visible: active
            sourceComponent: GroupHeader { title: "Highlights and shadows"; flag: "highlights_expanded" }
        }
        Loader {
            objectName: "highlights"
            active: !root.audio && root.open("highlights_expanded")
            visible: active
            sourceComponent: HighlightsShadowsGroup { state: root.state }
        }
    }
}
