import QtQuick
import QtQuick.Layouts
import Reelwarden

// The break between two sections of a column: 8 empty, a 1 px line, 8 empty (with the column's
// spacing of 4 on both sides of the line).
Item {
    Layout.preferredWidth: parent ? parent.width : 0  // the column's, also when a caption is wider
    implicitHeight: 25
    Divider {
        y: 12
        width: parent.width
        height: 1
    }
}
