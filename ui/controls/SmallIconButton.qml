import QtQuick
import Reelwarden
import "activation.js" as Activation

// A small frameless pictogram button (the folder tab's info and close buttons, the favourites "+"):
// a fill under the pointer, a focus stop with a ring. A click, Space, Enter and the accessible press
// each report `clicked` while enabled.
Rectangle {
    id: root
    property string icon
    property real icon_size: 16
    property color icon_color: Theme.text
    property color hover_color: Theme.surface_hover
    property string label              // for assistive technology; the button shows no text
    signal clicked()

    radius: 4
    color: enabled && area.containsMouse ? hover_color : "transparent"
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.focusable: true
    Accessible.onPressAction: if (root.enabled) root.clicked()
    Keys.onPressed: event => { if (Activation.activates(event)) root.clicked() }

    Icon {
        x: (root.width - root.icon_size) / 2
        y: (root.height - root.icon_size) / 2
        width: root.icon_size
        height: root.icon_size
        source: root.icon
        color: root.icon_color
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }

    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 2; radius: root.radius + 2 }
    }
}
