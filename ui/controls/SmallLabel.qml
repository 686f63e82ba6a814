import QtQuick
import Reelwarden

// Small secondary notes and status lines.
Text {
    font.pixelSize: 11
    font.weight: 400
    color: Theme.text_secondary
    verticalAlignment: Text.AlignTop
    wrapMode: Text.NoWrap
    elide: Text.ElideRight
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    horizontalAlignment: Text.AlignHCenter
}
