import QtQuick
import Reelwarden

// Explanatory notes under options; wraps at the width it is given.
Text {
    font.pixelSize: 12
    font.weight: 400
    color: enabled ? Theme.text_secondary : Theme.text_disabled
    verticalAlignment: Text.AlignTop
    wrapMode: Text.WordWrap
    elide: Text.ElideNone
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
