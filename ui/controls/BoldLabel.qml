import QtQuick
import Reelwarden

// Emphasised captions and section titles.
Text {
    font.pixelSize: 13
    font.weight: 600
    color: Theme.text
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.NoWrap
    elide: Text.ElideRight
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
