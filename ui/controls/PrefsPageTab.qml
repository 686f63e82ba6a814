import QtQuick
import Reelwarden
import "activation.js" as Activation

// One tab of the Preferences page bar: a 22 px pictogram over a caption, 88 x 56. The host keeps
// which tab is `selected`; a click, or Space or Enter while it has the focus, only asks through `clicked`.
Rectangle {
    id: root
    property string icon
    property string label
    property bool selected
    signal clicked()

    // The selected tab: the accent on the pressed grey in the light scheme (4.8:1); in the dark scheme
    // that pair reads at 2.5:1, too faint for 12 px text, so there the text accent on the soft accent.
    readonly property color ink: !selected ? Theme.text : Theme.dark ? Theme.accent_text : Theme.accent
    readonly property color selected_fill: Theme.dark ? Theme.accent_soft : Theme.surface_pressed
    readonly property real block_height: caption.height + 22 + 3

    implicitWidth: 88
    implicitHeight: 56
    width: 88
    height: 56
    radius: 6
    color: selected ? selected_fill : touch.containsMouse ? Theme.surface_hover : "transparent"

    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.activates(event)) root.clicked() }
    Accessible.role: Accessible.PageTab
    Accessible.name: label
    Accessible.selected: selected
    Accessible.onPressAction: root.clicked()

    Icon {
        id: picture
        x: 33
        y: Math.round((56 - root.block_height) / 2)
        width: 22
        height: 22
        source: root.icon
        color: root.ink
    }

    RegularLabel {
        id: caption
        x: Math.max(0, (88 - width) / 2)
        y: picture.y + 22 + 3
        width: Math.min(Math.ceil(implicitWidth), 88)
        font.pixelSize: 12
        horizontalAlignment: Text.AlignHCenter
        text: root.label
        color: root.ink
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }

    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 0; radius: 6 }
    }
}
