import QtQuick
import Reelwarden

// The explanation under a Preferences option: wraps and grows in height; dims with the option it explains.
Text {
    font.pixelSize: 12
    font.weight: 400
    color: enabled ? Theme.text_secondary : Theme.text_disabled
    verticalAlignment: Text.AlignTop
    wrapMode: Text.WordWrap
    elide: Text.ElideNone
    clip: true
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
