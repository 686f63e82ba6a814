import QtQuick
import Reelwarden

// One fact of the drive-health popup: its name in a 130 px column, the value (amber for a problem)
// after a level pictogram, an optional wrapped note under it, and a rule under all but the last row.
Item {
    id: root
    required property int index
    required property string label
    required property string value
    required property string detail
    required property int level  // a HealthLevel
    // Every level above good has a sign before its value: the warning sign for a problem, the
    // information sign for any other (a caution, or a level this build has no name for).
    readonly property bool marked: level > HealthLevel.Good
    property int row_count: 1

    readonly property real column_width: Math.max(width - 146, 0)
    readonly property real line_height: Math.max(marked ? 16 : 0, value_label.implicitHeight)
    readonly property real column_height: line_height + (note.active ? 4 + note.height : 0)
    readonly property real band_height: 24 + Math.max(name_label.implicitHeight, column_height)

    implicitHeight: band_height + (divider.active ? 1 : 0)
    height: implicitHeight

    RegularLabel {
        id: name_label
        objectName: "name"
        y: 12
        width: 130
        height: root.band_height - 24
        text: root.label
        color: Theme.text_secondary
    }

    Loader {
        objectName: "level_icon"
        active: root.marked
        visible: active
        x: 146
        y: 12 + (root.line_height - 16) / 2
        sourceComponent: Icon {
            source: root.level === HealthLevel.Bad ? "warning" : "info"
            color: root.level === HealthLevel.Bad ? Theme.warning : Theme.text_secondary
        }
    }
    RegularLabel {
        id: value_label
        objectName: "value"
        x: 146 + (root.marked ? 24 : 0)
        y: 12
        width: Math.max(root.column_width - (root.marked ? 24 : 0), 0)
        height: root.line_height
        text: root.value
        font.weight: 600
        color: root.level === HealthLevel.Bad ? Theme.warning : Theme.text
    }
    Loader {
        id: note
        objectName: "note"
        active: root.detail !== ""
        visible: active
        x: 146
        y: 12 + root.line_height + 4
        width: root.column_width
        sourceComponent: RegularLabel {
            width: root.column_width
            text: root.detail
            color: Theme.text_secondary
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
        }
    }
    Loader {
        id: divider
        objectName: "divider"
        active: root.index < root.row_count - 1
        visible: active
        y: root.band_height
        width: root.width
        sourceComponent: Rectangle { width: root.width; height: 1; color: Theme.border }
    }
}
