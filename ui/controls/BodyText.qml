import QtQuick
import Reelwarden

// Option captions and field rows; dimmed while disabled.
Text {
    font.pixelSize: 13
    font.weight: 400
    color: enabled ? Theme.text : Theme.text_disabled
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.NoWrap
    elide: Text.ElideRight
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
