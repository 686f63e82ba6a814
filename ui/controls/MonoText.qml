import QtQuick
import Reelwarden

// Paths, sizes, checksums and other technical values.
Text {
    font.pixelSize: 12
    font.weight: 400
    color: Theme.text
    verticalAlignment: Text.AlignTop
    wrapMode: Text.NoWrap
    elide: Text.ElideNone
    clip: true
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    font.family: "monospace"  // the system monospace font
}
