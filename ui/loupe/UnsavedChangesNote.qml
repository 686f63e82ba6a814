import QtQuick
import Reelwarden

// The sidecar editor's count of edits not yet saved, behind a warning sign.
Item {
    id: root
    property int count
    readonly property string text: Math.abs(count - 1) < 0.000001 ? "1 unsaved change" : count + " unsaved changes"

    width: 376
    height: Math.max(14, label.height)

    Icon {
        width: 14
        height: 14
        source: "warning"
        color: Theme.warning
    }
    SmallLabel {
        id: label
        x: 18
        horizontalAlignment: Text.AlignLeft
        color: Theme.warning
        text: root.text
    }
}
