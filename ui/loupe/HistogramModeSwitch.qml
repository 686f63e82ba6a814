import QtQuick
import Reelwarden

// The histogram's "Lum" / "RGB" switch, 80 x 20. A click on a segment sets `rgb` (also on the
// segment already chosen), then reports it through `mode_changed`.
Rectangle {
    id: root
    property bool rgb
    signal mode_changed(bool rgb)

    function choose(index: int) {
        rgb = index === 1
        mode_changed(rgb)
    }

    width: 80
    height: 20
    radius: 4
    border.width: 1
    border.color: Theme.border_strong
    color: Theme.surface
    Accessible.role: Accessible.PageTabList

    Repeater {
        model: ["Lum", "RGB"]
        HistogramModeSegment {
            required property int index
            required property string modelData
            // Two equal shares of the 80 px less the 1 px padding at both ends and the 1 px gap.
            x: 1 + index * (width + 1)
            y: 1
            width: (root.width - 3) / 2
            text: modelData
            accessible_label: index === 0 ? "Luminosity" : "RGB"
            selected: (index === 1) === root.rgb
            onClicked: root.choose(index)
        }
    }
}
