import QtQuick
import Reelwarden

// Titles of windows, panels and popups.
Text {
    font.pixelSize: 22
    font.weight: 600
    color: Theme.text
    verticalAlignment: Text.AlignTop
    wrapMode: Text.NoWrap
    elide: Text.ElideNone
    clip: true
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
