import QtQuick
import Reelwarden

// Five stars showing `value`; a click asks for a rating through `rated` (0 clears it) and the
// host stores it.
Item {
    id: root
    property int value
    signal rated(int value)

    implicitWidth: 72
    implicitHeight: 12
    Accessible.role: Accessible.Slider
    Accessible.name: "Rating"
    Accessible.description: String(value)

    Row {
        spacing: 3
        Repeater {
            model: 5
            RatingStar {
                value: root.value
                onPicked: value => root.rated(value)
            }
        }
    }
}
