import QtQuick
import Reelwarden

// Tab titles, favourites, menus and notices; cut at the box edge.
Text {
    font.pixelSize: 13
    font.weight: 400
    color: Theme.text
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.NoWrap
    elide: Text.ElideNone
    clip: true
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
