import QtQuick
import Reelwarden

// The ordinary single-line text; a host that labels itself sets Accessible.ignored.
Text {
    font.pixelSize: 13
    font.weight: 400
    color: Theme.text
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.NoWrap
    elide: Text.ElideRight
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
