import QtQuick
import Reelwarden

// The line in the folder's label colour along the lower edge of the current folder tab. The tab
// creates it only while it is current and labelled, and gives it its width and colour.
Rectangle {
    height: 2
    border.width: 0
    Accessible.ignored: true
}
