import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Reelwarden

// A recording in place of the picture: the time labels, one strip per track with its envelope, the
// playhead, and a seek area over the waveforms that takes every mouse button. It tells the window how
// wide each waveform is against its height, so the envelopes are drawn for that shape.
Item {
    id: root
    readonly property int track_count: LoupeWindowState.audio_tracks.count
    readonly property real lane_height: (height - 52 - 8 * Math.max(track_count - 1, 0)) / Math.max(track_count, 1) - 8
    readonly property real lane_aspect: (width - 216) / Math.max(lane_height, 1)
    readonly property real playhead: (LoupeWindowState.position - LoupeWindowState.waveform_view_start)
                                     / Math.max(LoupeWindowState.waveform_view_span, 0.0001)

    function report_aspect() {
        LoupeWindowState.waveform_aspect = lane_aspect
        LoupeWindowState.waveform_resized()
    }
    // The recording's fraction under `x` of the seek area, within the visible window and the recording.
    function fraction_at(x: real): real {
        const r = Math.max(Math.min(x / (width - 200), 1), 0)
        return Math.max(0, Math.min(LoupeWindowState.waveform_view_start + LoupeWindowState.waveform_view_span * r, 1))
    }

    onLane_aspectChanged: report_aspect()
    Component.onCompleted: report_aspect()

    Repeater {
        model: LoupeWindowState.waveform_ticks
        RegularLabel {
            objectName: "tick"
            required property string label
            required property real offset
            x: 183 + offset * (root.width - 200)
            y: 8
            height: 20
            text: "|" + label
            color: Theme.text_secondary
            elide: Text.ElideNone
        }
    }

    ColumnLayout {
        objectName: "track_column"
        x: 16
        y: 28
        width: root.width - 32
        height: root.height - 52
        spacing: 8
        Repeater {
            model: LoupeWindowState.audio_tracks
            AudioTrackRow {
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }

    MouseArea {
        objectName: "seek_area"
        x: 184
        width: root.width - 200
        height: root.height - 24
        acceptedButtons: Qt.AllButtons
        // A window scrolled within its least size does not take the drag over.
        preventStealing: true
        onPressed: mouse => {
            LoupeWindowState.seek_to_fraction(root.fraction_at(mouse.x))
            root.Window.window.focus_key_scope()
        }
        onPositionChanged: mouse => {
            if (pressed) LoupeWindowState.seek_to_fraction(root.fraction_at(mouse.x))
        }
    }

    Rectangle {
        objectName: "playhead"
        visible: root.playhead >= 0 && root.playhead <= 1
        x: 183 + root.playhead * (root.width - 200)
        y: 20
        width: 2
        height: root.height - 44
        color: Theme.accent
    }

    Loader {
        objectName: "audio_placeholder"
        active: root.track_count === 0
        x: (root.width - 64) / 2
        y: (root.height - 64) / 2
        width: 64
        height: 64
        sourceComponent: Icon {
            source: "waveform"
            color: Theme.text_secondary
        }
    }
}
