import QtQuick
import Reelwarden

// The source slot while no source is chosen.
DropHint {
    height: 140
    title: "Drop a card, drive or folder here"
    subtitle: "Or click a volume and choose Use as source"
}
