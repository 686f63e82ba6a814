import QtQuick
import Reelwarden

// Stands in for a picture that has none yet: a grey block for a photo, a framed card with the
// kind's pictogram for video and audio, or the waveform once an audio file's is known.
Rectangle {
    id: root
    property int kind
    property string icon
    property bool has_peaks
    property var peaks: []

    radius: 4
    color: kind !== MediaType.Photo ? Theme.surface_3 : Theme.border
    border.width: kind !== MediaType.Photo ? 1 : 0
    border.color: Theme.border

    Loader {
        objectName: "MediaPlaceholderIcon"
        active: root.kind !== MediaType.Photo && !root.has_peaks
        visible: active
        sourceComponent: Icon {
            x: (root.width - 32) / 2
            y: (root.height - 32) / 2
            width: 32
            height: 32
            source: root.icon
            color: Theme.text_secondary
        }
    }
    Loader {
        objectName: "MediaWaveform"
        active: root.has_peaks
        visible: active
        sourceComponent: MediaWaveform {
            picture_width: root.width
            picture_height: root.height
            peaks: root.peaks
        }
    }
}
