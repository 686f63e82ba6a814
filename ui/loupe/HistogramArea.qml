import QtQuick
import Reelwarden

// One filled curve of the histogram over the whole drawing area, from its 256 × 150 view box.
PathItem {
    width: 368
    height: 368 * 150 / 256
    view_width: 256
    view_height: 150
}
