import QtQuick
import Reelwarden
import "activation.js" as Activation

// One choice of a SegmentedControl: a click, or Space or Enter while it has the focus, chooses it; the
// arrows ask for the choice before or after it.
Rectangle {
    id: root
    property string text
    property bool selected
    // The group's one Tab stop, which its host decides.
    property bool tab_stop
    readonly property real preferred_width: Math.ceil(label.implicitWidth)
    signal activated()
    signal stepped(int by)

    height: 28
    radius: 4
    color: selected ? Theme.surface_pressed : area.containsMouse ? Theme.surface_hover : "transparent"
    activeFocusOnTab: tab_stop
    Keys.onPressed: event => {
        const by = event.key === Qt.Key_Left || event.key === Qt.Key_Up ? -1
                 : event.key === Qt.Key_Right || event.key === Qt.Key_Down ? 1 : 0
        if (by !== 0) {
            event.accepted = true
            root.stepped(by)
        } else if (Activation.activates(event)) {
            root.activated()
        }
    }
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
