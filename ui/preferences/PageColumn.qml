import QtQuick
import QtQuick.Layouts
import Reelwarden

// One column of a Preferences page: its rows from the top, 4 apart. Should they not fit (a larger
// system font), the column scrolls rather than cut controls off; at the usual sizes it holds still.
// Its implicit height is its rows', for a page that makes room for them.
Flickable {
    id: root
    default property alias rows: column.data
    property alias spacing: column.spacing

    implicitHeight: column.implicitHeight

    contentWidth: width
    contentHeight: column.implicitHeight
    interactive: contentHeight > height
    boundsBehavior: Flickable.StopAtBounds
    // Clipped only while it scrolls: a caption longer than the column may run into the gap beside it.
    clip: interactive

    ColumnLayout {
        id: column
        width: root.width
        spacing: 4
    }
}
