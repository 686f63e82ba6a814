import QtQuick
import Reelwarden

// A value field of the sidecar editor, and beside it the next entry's field when the two share a line:
// two equal halves 8 px apart. Each reports its edits with its own index in the field model.
Item {
    id: root
    property var row: ({})
    property int index
    property var paired_row: ({})
    property bool read_only
    property var rewrite_value: null   // function(index, text) -> text
    signal edited(int index, string text)
    signal recent_value_chosen(int index, string text)

    readonly property bool paired: Boolean(row && row.pairs_with_next)
    readonly property real half: paired ? (width - 8) / 2 : width

    function rewriter(field_index: int) {
        return typeof rewrite_value === "function" ? text => rewrite_value(field_index, text) : null
    }

    implicitHeight: Math.max(first.implicitHeight, second.item ? second.item.implicitHeight : 0)

    FieldEditArea {
        id: first
        objectName: "first"
        width: root.half
        height: root.height
        field: root.row
        read_only: root.read_only
        rewrite_value: root.rewriter(root.index)
        onEdited: text => root.edited(root.index, text)
        onRecent_value_chosen: text => root.recent_value_chosen(root.index, text)
    }

    Loader {
        id: second
        objectName: "second"
        active: root.paired
        visible: active
        x: root.half + 8
        width: root.half
        height: root.height
        sourceComponent: FieldEditArea {
            width: root.half
            field: root.paired_row
            read_only: root.read_only
            rewrite_value: root.rewriter(root.index + 1)
            onEdited: text => root.edited(root.index + 1, text)
            onRecent_value_chosen: text => root.recent_value_chosen(root.index + 1, text)
        }
    }
}
