import QtQuick
import QtQuick.Controls as Controls
import Reelwarden

// A one-line hint cut with "…" where it does not fit; the whole text shows in a tooltip while the pointer
// rests on a cut hint, and assistive technology always reads the whole text.
RegularLabel {
    id: root
    readonly property alias tip: tip
    color: Theme.text_secondary

    HoverHandler { id: hover }
    Controls.ToolTip {
        id: tip
        objectName: "hint_tip"
        text: root.text
        visible: hover.hovered && root.truncated
        delay: 500
        contentItem: RegularLabel { text: tip.text; wrapMode: Text.Wrap; elide: Text.ElideNone }
        background: PopupPanel {}
    }
}
