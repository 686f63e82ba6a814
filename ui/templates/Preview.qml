import QtQuick
import Reelwarden

// The "Preview" line: what a template resolves to for the sample file, cut at the end when too long.
Item {
    id: root
    property string text

    implicitWidth: Math.ceil(caption.implicitWidth) + 12 + Math.ceil(value.implicitWidth)
    implicitHeight: Math.max(caption.implicitHeight, value.implicitHeight)

    RegularLabel {
        id: caption
        width: Math.min(Math.ceil(implicitWidth), root.width)
        height: root.height
        text: "Preview"
        color: Theme.text_secondary
    }

    MonoText {
        id: value
        x: caption.width + 12
        width: Math.max(root.width - x, 0)
        height: root.height
        text: root.text
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
