import QtQuick
import Reelwarden

// The accent pill of the source card: a pictogram and how many files of one kind the source holds.
Rectangle {
    id: root
    property int count
    property string noun   // announced after the number: "12 photos"
    property string icon

    width: Math.ceil(number.implicitWidth) + 36
    height: 24
    radius: 12
    color: Theme.accent_soft
    border.width: 1
    border.color: Theme.accent
    Accessible.role: Accessible.StaticText
    Accessible.name: root.count + " " + root.noun

    Icon {
        x: 8
        y: 4
        source: root.icon
        color: Theme.text
    }
    RegularLabel {
        id: number
        x: 28
        height: 24
        text: String(root.count)
    }
}
