import QtQuick
import Reelwarden
import "activation.js" as Activation

// One choice of a SegmentedControl: a click, or Space or Enter while it has the focus, chooses it.
Rectangle {
    id: root
    property string text
    property bool selected
    readonly property real preferred_width: Math.ceil(label.implicitWidth)
    signal activated()

    height: 28
    radius: 4
    color: selected ? Theme.surface_pressed : area.containsMouse ? Theme.surface_hover : "transparent"
    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.activates(event)) root.activated() }
    // One of a few exclusive choices, read as the radio button it acts as: which one is chosen is its
    // checked state.
    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: root.activated()

    RegularLabel {
        id: label
        x: (root.width - width) / 2
        y: (28 - height) / 2
        text: root.text
        horizontalAlignment: Text.AlignHCenter
        font.weight: root.selected ? 600 : 400
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.activated()
    }

    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 1; radius: root.radius + 1 }
    }
}
