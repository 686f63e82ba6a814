import QtQuick
import Reelwarden

// A notice of a camera group in the Shift times popup: a pictogram at the top, the lines of the
// text wrapped in what is left, and optionally the group's "Use suggested (…)" button at the right.
Item {
    id: root
    property string icon
    property color tone
    property string text
    property bool offers_suggestion: false
    property string suggested
    property int group_index: 0

    implicitHeight: Math.max(16, label.implicitHeight, button.active ? 32 : 0)
    height: implicitHeight

    Icon {
        source: root.icon
        color: root.tone
    }
    RegularLabel {
        id: label
        objectName: "notice_text"
        x: 24
        width: Math.max(root.width - 24 - (button.active ? button.width + 8 : 0), 0)
        height: root.height
        text: root.text
        color: root.tone
        wrapMode: Text.WordWrap
    }
    Loader {
        id: button
        objectName: "suggested_button"
        active: root.offers_suggestion
        visible: active
        x: root.width - width
        sourceComponent: FlatButton {
            text: "Use suggested (" + root.suggested + ")"
            onClicked: IngestWindowState.use_suggested_shift(root.group_index)
        }
    }
}
