import QtQuick
import Reelwarden

// The value editor of a text field: one line (at least 80 px) or a box of `lines` lines, then 4 px
// and the 24 px recent-values trigger. A typed line is handed to `rewrite_value` (a function the
// owner sets) and the answer is kept; without one the text stays as typed. A value too long to edit
// shows its beginning, read only, over a note that says so.
Item {
    id: root
    property var field: ({})
    property bool read_only
    property var rewrite_value: null   // function(text) -> text
    signal edited(string text)
    signal recent_value_chosen(string text)

    readonly property int lines: field && field.lines ? field.lines : 0
    readonly property string value_note: field && field.value_note ? field.value_note : ""
    readonly property bool editable: !read_only && value_note === ""
    readonly property bool multi_line: lines > 1
    readonly property real editor_width: multi_line ? Math.max(0, width - 28) : Math.max(80, width - 28)
    readonly property real row_height: multi_line ? lines * 18 + 16 : 32
    readonly property RecentValuesButton trigger: trigger_button

    function rewritten(text: string): string {
        if (typeof rewrite_value !== "function") return text
        const answer = rewrite_value(text)
        return answer === undefined || answer === null ? text : String(answer)
    }

    implicitWidth: 108
    implicitHeight: row_height + (value_note !== "" ? note.height + 4 : 0)

    Loader {
        id: line
        objectName: "line"
        active: !root.multi_line
        visible: active
        width: root.editor_width
        height: 32
        sourceComponent: TextField {
            id: line_field
            width: root.editor_width
            label: root.field && root.field.label !== undefined ? root.field.label : ""
            text: root.field && root.field.value !== undefined ? root.field.value : ""
            enabled: root.editable
            onEdited: typed => {
                const kept = root.rewritten(typed)
                if (kept !== typed) {
                    line_field.replace_text(kept)
                    line_field.focus_at(kept.length)
                }
                root.edited(kept)
            }
        }
    }

    Loader {
        id: box
        objectName: "box"
        active: root.multi_line
        visible: active
        width: root.editor_width
        height: root.row_height
        sourceComponent: FieldValueBox {
            width: root.editor_width
            value: root.field && root.field.value !== undefined ? root.field.value : ""
            label: root.field && root.field.label !== undefined ? root.field.label : ""
            lines: root.lines
            enabled: root.editable
            onEdited: text => root.edited(text)
        }
    }

    RecentValuesButton {
        id: trigger_button
        objectName: "trigger"
        x: root.editor_width + 4
        y: 4
        values: root.field && root.field.recent_values ? root.field.recent_values : []
        field_label: root.field && root.field.label !== undefined ? root.field.label : ""
        available: root.editable
        onValue_chosen: value => root.recent_value_chosen(value)
    }

    SmallLabel {
        id: note
        objectName: "value_note"
        visible: root.value_note !== ""
        y: root.row_height + 4
        width: root.editor_width
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.WordWrap
        elide: Text.ElideNone
        color: Theme.warning
        text: root.value_note
    }
}
