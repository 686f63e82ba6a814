import QtQuick
import Reelwarden

// The inspector's waveform options for a recording: linear or dB amplitude, and the time zoom. Every
// change is written to the window first, then announced through `waveform_view_changed`.
Column {
    id: root
    property QtObject state

    width: 376
    leftPadding: 8
    bottomPadding: 8
    spacing: 12

    Row {
        spacing: 12
        height: 32
        RegularLabel {
            width: 80
            height: 32
            text: "Scale"
        }
        SegmentedControl {
            objectName: "scale"
            caption: "Scale"
            model: ["Linear", "dB"]
            min_segment_width: 60
            width: implicitWidth
            current_index: root.state && root.state.waveform_db_scale ? 1 : 0
            onSelection_changed: index => {
                root.state.waveform_db_scale = index === 1
                root.state.waveform_view_changed()
            }
        }
    }

    Item {
        width: 368
        height: zoom.height
        RegularLabel {
            width: 80
            height: zoom.height
            verticalAlignment: Text.AlignTop
            text: "Zoom"
        }
        ZoomControl {
            id: zoom
            objectName: "zoom"
            x: 92
            width: 368 - 92 - 12
            labels: ["1×", "2×", "4×", "8×"]
            // The control moves its own stop; the binding keeps it on the window's value.
            Binding on current_index { value: root.state ? root.state.waveform_zoom_index : 0 }
            onIndex_changed: index => {
                root.state.waveform_zoom_index = index
                root.state.waveform_view_changed()
            }
        }
    }
}
