import QtQuick
import Reelwarden

// Five stars showing `value`; a click asks for a rating through `rated` (0 clears it) and the
// host stores it. With `interactive` off it only shows the value: clicks and value requests ask nothing. Assistive technology reads it as a value 0 to 5; its Increase, Decrease and value
// writes ask the host through `rated` as well.
Item {
    id: root
    property int value
    property bool interactive: true
    // The range assistive technology reads (the names Qt looks for).
    readonly property int minimumValue: 0
    readonly property int maximumValue: 5
    readonly property int shown_value: Math.max(0, Math.min(value, 5))
    signal rated(int value)

    // Asks the host for `rating` (kept in 0..5) unless the stars already show it.
    function ask(rating: real) {
        const next = Math.max(0, Math.min(Math.round(rating), 5))
        if (enabled && interactive && Number.isFinite(next) && next !== shown_value) rated(next)
    }
    function accessible_set_value(rating) { ask(Number(rating)) }

    implicitWidth: 72
    implicitHeight: 12
    Accessible.role: Accessible.Slider
    Accessible.name: "Rating"
    Accessible.description: String(value)
    Accessible.onIncreaseAction: ask(shown_value + 1)
    Accessible.onDecreaseAction: ask(shown_value - 1)

    Row {
        spacing: 3
        Repeater {
            model: 5
            RatingStar {
                value: root.value
                interactive: root.interactive
                onPicked: value => root.rated(value)
            }
        }
    }
}
