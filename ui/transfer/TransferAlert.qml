import QtQuick
import Reelwarden

// The line under the body: a card with a stripe in the tone's colour, its icon (check for success,
// cross for an error, else the warning triangle), the title in that colour and the text.
Item {
    id: root
    property int kind  // a Tone
    property string title
    property string text
    readonly property color tone: StateColors.state_color(kind)
    readonly property string icon: kind === Tone.Success ? "circled-check" : kind === Tone.Error ? "circled-cross" : "warning"
    height: 60

    Rectangle {
        x: 24
        y: 12
        width: root.width - 48
        height: 48
        radius: 8
        color: Theme.surface_2
        clip: true
        Rectangle { width: 4; height: parent.height; color: root.tone }
        Icon { objectName: "alert_icon"; x: 24; y: 16; source: root.icon; color: root.tone }
        Row {
            x: 48
            height: parent.height
            spacing: 12
            BoldLabel { height: 48; verticalAlignment: Text.AlignVCenter; text: root.title; color: root.tone }
            RegularLabel { height: 48; text: root.text; width: Math.min(implicitWidth, root.width - 160) }
        }
    }
}
