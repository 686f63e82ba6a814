import QtQuick
import Reelwarden

// A dark translucent pill over pictures and cells (also known as the overlay or media badge): an
// optional white pictogram, then a short white text in the small label or the monospaced style.
Rectangle {
    id: root
    property string icon
    property string text
    property bool show_icon: true
    property bool mono: false
    // Whether its text is read on the accessibility bus: a badge that repeats what its owner is named
    // by (a cell's extension) stays off it, so as not to flood a screen reader as cells are rebuilt.
    property bool heard: true
    // Off where the badge has no room for its text: the pictogram stays alone.
    property bool text_shown: true

    // 6 px padding, the 12 px icon and 4 px spacing, then the text; laid out by hand because a Row
    // drops the spacing of an empty text.
    readonly property real text_x: show_icon ? 22 : 6
    // The width with its text, shown or not.
    readonly property real full_width: text_x + Math.ceil(mono ? mono_text.implicitWidth : label.implicitWidth) + 6
    implicitWidth: text_shown ? full_width : text_x + 6
    implicitHeight: 20
    radius: 4
    color: Theme.overlay

    Icon {
        x: 6
        y: 4
        width: 12
        height: 12
        visible: root.show_icon
        source: root.icon
        color: Theme.on_overlay
        Accessible.ignored: true  // a pictogram beside its text
    }
    MonoText {
        id: mono_text
        x: root.text_x
        height: root.height
        visible: root.mono && root.text_shown
        Accessible.ignored: !root.heard
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 11
        text: root.text
        color: Theme.on_overlay
    }
    SmallLabel {
        id: label
        x: root.text_x
        height: root.height
        visible: !root.mono && root.text_shown
        Accessible.ignored: !root.heard
        verticalAlignment: Text.AlignVCenter
        font.weight: 600
        text: root.text
        color: Theme.on_overlay
    }
}
