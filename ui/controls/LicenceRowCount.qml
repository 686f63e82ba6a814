import QtQuick
import Reelwarden

// How many libraries a licence covers, at the right of its Licences list entry; as tall as the entry.
MonoText {
    color: Theme.text_secondary
    verticalAlignment: Text.AlignVCenter
}
