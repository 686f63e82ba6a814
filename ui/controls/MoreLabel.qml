import QtQuick
import Reelwarden

// "+12 more": how many entries a list leaves out; the host offers a row that shows them all.
RegularLabel {
    property int count
    text: "+" + count + " more"
    color: Theme.accent
}
