import QtQuick
import Reelwarden

// A dark translucent label over pictures: an optional pictogram, then a small or monospaced text.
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
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Row {
        id: row
        x: 6
        height: parent.height
        spacing: 4
        Loader {
            active: root.show_icon
            visible: active
            y: (row.height - 12) / 2
            sourceComponent: Icon { width: 12; height: 12; source: root.icon; color: Theme.on_overlay }
        }
        Loader {
            active: root.mono
            visible: active
            height: row.height
            sourceComponent: MonoText {
                height: row.height
                verticalAlignment: Text.AlignVCenter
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
                text: root.text
                color: Theme.on_overlay
            }
        }
    }
}
