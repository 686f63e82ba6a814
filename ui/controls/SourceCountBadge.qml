import QtQuick
import Reelwarden

// The accent pill of a source card: a kind's pictogram and how many files of it the source holds.
Rectangle {
    id: root
    property int count
    property string icon
    property string unit                 // "photos", "video", "audio": read after the number
    readonly property string accessible_label: count + " " + unit

    implicitWidth: Math.ceil(number.implicitWidth) + 36  // whole pixels keep the border sharp
    implicitHeight: 24
    height: 24
    radius: 12
    color: Theme.accent_soft
    border.width: 1
    border.color: Theme.accent
    Accessible.role: Accessible.StaticText
    Accessible.name: accessible_label

    Icon {
        x: 8
        y: 4
        source: root.icon
        color: Theme.text
    }
    RegularLabel {
        id: number
        x: 28
        width: Math.max(root.width - 36, 0)
        height: 24
        text: String(root.count)
    }
}
