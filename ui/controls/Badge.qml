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

    implicitWidth: row.implicitWidth + 12
    implicitHeight: 20
    radius: 4
    color: Theme.overlay

    Row {
        id: row
        x: 6
        height: parent.height
        spacing: 4
        Loader {
            active: root.show_icon
            visible: active
            width: 12
            height: row.height
            sourceComponent: Item {
                Icon { y: 4; width: 12; height: 12; source: root.icon; color: Theme.on_overlay }
            }
        }
        Loader {
            active: root.mono
            visible: active
            height: row.height
            sourceComponent: MonoText {
                height: row.height
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 11
                text: root.text
                color: Theme.on_overlay
            }
        }
        Loader {
            active: !root.mono
            visible: active
            height: row.height
            sourceComponent: SmallLabel {
                height: row.height
                verticalAlignment: Text.AlignVCenter
                font.weight: 600
                text: root.text
                color: Theme.on_overlay
            }
        }
    }
}
