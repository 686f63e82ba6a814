import QtQuick
import Reelwarden
import "../controls/activation.js" as Activation

// One keyword of the keyword box: a 24 px pill with the word and, while the box is enabled, a round
// button that asks for the keyword's removal through `remove`.
Rectangle {
    id: root
    property string keyword
    property bool removable: true
    signal remove()

    implicitWidth: 8 + Math.ceil(word.implicitWidth) + (removable ? 2 + 18 + 3 : 8)
    implicitHeight: 24
    width: implicitWidth
    height: 24
    radius: 12
    border.width: 1
    border.color: Theme.border
    color: Theme.accent_soft
    Accessible.role: Accessible.ListItem
    Accessible.name: keyword

    RegularLabel {
        id: word
        x: 8
        height: 24
        text: root.keyword
    }

    Loader {
        objectName: "remove_button"
        active: root.removable
        visible: active
        x: 8 + Math.ceil(word.implicitWidth) + 2
        y: 3
        width: 18
        height: 18
        sourceComponent: Rectangle {
            id: remove_button
            radius: 9
            activeFocusOnTab: true
            Keys.onPressed: event => { if (Activation.activates(event)) root.remove() }
            color: touch.containsMouse ? Theme.surface_hover : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: "Remove " + root.keyword
            Accessible.onPressAction: root.remove()

            Icon {
                x: 4
                y: 4
                width: 10
                height: 10
                source: "cross"
                color: Theme.text_secondary
            }
            MouseArea {
                id: touch
                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.remove()
            }
            Loader {
                active: remove_button.activeFocus
                visible: active
                sourceComponent: FocusRing { target: remove_button; margin: 1; radius: 10 }
            }
        }
    }
}
