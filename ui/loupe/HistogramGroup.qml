import QtQuick
import Reelwarden

// The histogram with its own header: the Lum/RGB switch at the header's end stays usable while the
// group is closed. The group starts open each time it is made; the window does not keep its state.
Column {
    id: root
    property QtObject state
    readonly property alias expanded: header.expanded

    width: 376
    spacing: 8

    Item {
        width: 376
        height: 28
        CollapsibleGroup {
            id: header
            objectName: "header"
            width: 376
            title: "Histogram"
        }
        HistogramModeSwitch {
            objectName: "mode"
            x: 292
            y: 4
            // The switch shows the chosen segment itself; the binding keeps it on the window's mode.
            Binding on rgb { value: root.state ? root.state.histogram_rgb : false }
            onMode_changed: rgb => {
                root.state.histogram_rgb = rgb
                root.state.histogram_mode_changed(rgb)
            }
        }
    }

    Loader {
        objectName: "chart"
        active: header.expanded
        visible: active
        sourceComponent: HistogramChart { state: root.state }
    }

    Loader {
        objectName: "wait_note"
        active: root.state ? root.state.histogram_luminance_path === "" : true
        visible: active
        width: 376
        sourceComponent: SmallLabel {
            width: 376
            text: "The histogram appears once the image has loaded."
        }
    }
}
