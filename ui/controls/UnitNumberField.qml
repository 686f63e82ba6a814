import QtQuick
import Reelwarden

// A 90 px entry field and, 8 px after it, the unit of the number typed into it ("days",
// "MB free on the cache volume"). The host checks the text that `edited` reports and feeds it back.
Item {
    id: root
    property string value_text
    property string unit
    property string label              // for assistive technology: the caption before the field
    signal edited(string text)

    implicitWidth: 98 + Math.ceil(unit_text.implicitWidth)
    implicitHeight: Math.max(32, unit_text.implicitHeight)

    TextField {
        id: field
        width: 90
        label: root.unit !== "" ? root.label + " " + root.unit : root.label  // the number with its unit
        text: root.value_text
        onEdited: text => root.edited(text)
    }

    BodyText {
        id: unit_text
        x: 98
        width: Math.max(0, root.width - 98)
        height: root.height
        text: root.unit
        Accessible.ignored: true  // read with the field
    }
}
