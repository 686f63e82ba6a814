import QtQuick
import Reelwarden

// How the run ended: a 28 px mark (the check for success, the triangle for a warning, the cross for every
// other tone) in the tone's colour, then the heading, which a screen reader speaks as it shows. The heading
// keeps its whole width.
Item {
    id: root
    property int kind  // a Tone
    property string title

    implicitWidth: 40 + Math.ceil(heading.implicitWidth)
    implicitHeight: Math.max(28, Math.ceil(heading.implicitHeight))
    height: implicitHeight

    Icon {
        objectName: "outcome_icon"
        y: (root.height - 28) / 2
        width: 28
        height: 28
        source: root.kind === Tone.Success ? "circled-check" : root.kind === Tone.Warning ? "warning" : "circled-cross"
        color: StateColors.state_color(root.kind)
    }
    Heading {
        id: heading
        objectName: "outcome_heading"
        x: 40
        width: Math.ceil(implicitWidth)
        height: root.height
        verticalAlignment: Text.AlignVCenter
        text: root.title
    }
    // The keyboard is elsewhere as the run ends: the outcome is said wherever it is.
    Announcement { text: root.title }
}
