import QtQuick
import Reelwarden

// One favourite folder of the side bar: a click opens it; under the pointer a cross removes it.
Rectangle {
    id: root
    property string text
    signal open_clicked()
    signal remove_clicked()

    width: 216
    height: 28
    radius: 6
    color: area.containsMouse ? Theme.surface_hover : "transparent"

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.open_clicked()
    }

    Icon {
        x: 8
        y: 6
        source: "folder"
        color: Theme.text_secondary
    }

    PlainText {
        x: 32
        width: remove.active ? 152 : 180
        height: 28
        text: root.text
        elide: Text.ElideRight
    }

    Loader {
        id: remove
        active: area.containsMouse
        visible: active
        x: 192
        width: 20
        height: 28
        sourceComponent: Item {
            Item {
                y: 4
                width: 20
                height: 20
                Icon {
                    x: 4
                    y: 4
                    width: 12
                    height: 12
                    source: "cross"
                    color: Theme.text_secondary
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.remove_clicked()
                }
            }
        }
    }
}
