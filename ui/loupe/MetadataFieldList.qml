import QtQuick
import Reelwarden

// One entry of the sidecar editor's field list, for one record of its field model (a SidecarFieldRow:
// section, note, field_count, expanded for a section header; label, value, value_note, recent_values, lines,
// is_boolean, is_keywords, keywords, hidden, pairs_with_next, shown for a field). It shows the
// section's header, or the keywords' label and box, or the field's value row, or nothing, and reports
// every request with its `index`. Functions with an answer are set by the host: `row_at(index)` the
// model's record (an empty one past the end), `normalize_value(index, text)` the text to keep,
// `keyword_input_changed(index, text)` whether the box clears its input.
Item {
    id: root
    property var row: ({})
    property int index
    property bool read_only
    property var keyword_suggestions: []
    property var row_at: null
    property var normalize_value: null
    property var keyword_input_changed: null
    signal section_toggled(int index)
    signal value_edited(int index, string text)
    signal recent_value_picked(int index, string text)
    signal keyword_added(int index, string text)
    signal keyword_suggestion_picked(int index, int suggestion)
    signal keyword_deleted(int index, int keyword)

    readonly property string section: row && row.section ? row.section : ""
    readonly property bool shown: Boolean(row && row.shown)
    readonly property bool is_keywords: Boolean(row && row.is_keywords)
    readonly property bool hidden: Boolean(row && row.hidden)
    // What the entry shows of its record.
    enum RowKind { Nothing, Header, Keywords, Value }
    readonly property int row_kind: section !== "" ? MetadataFieldList.Header : !shown ? MetadataFieldList.Nothing
                                  : is_keywords ? MetadataFieldList.Keywords : hidden ? MetadataFieldList.Nothing
                                  : MetadataFieldList.Value
    readonly property real top_gap: index <= 0 ? 0 : section !== "" ? 8 : shown && !hidden ? 8 : 0
    readonly property Item shown_part: row_kind === MetadataFieldList.Header ? header.item
                                     : row_kind === MetadataFieldList.Keywords ? keywords.item
                                     : row_kind === MetadataFieldList.Value ? value_row.item : null

    function empty_row() {
        return { recent_values: [], keywords: [], label: "", note: "", section: "", value: "", value_note: "",
                 field_count: 0, lines: 0, is_boolean: false, is_keywords: false, hidden: false, expanded: false,
                 pairs_with_next: false, shown: false }
    }
    function record_at(at: int) {
        const record = typeof row_at === "function" ? row_at(at) : undefined
        return record === undefined || record === null ? empty_row() : record
    }

    implicitHeight: row_kind === MetadataFieldList.Nothing ? 0 : top_gap + shown_part_height()
    function shown_part_height(): real {
        return row_kind === MetadataFieldList.Header ? 34 : row_kind === MetadataFieldList.Keywords ? keywords.height
             : row_kind === MetadataFieldList.Value ? value_row.height : 0
    }

    Loader {
        id: header
        objectName: "header"
        active: root.row_kind === MetadataFieldList.Header
        visible: active
        y: root.top_gap
        width: root.width
        sourceComponent: FieldGroupHeader {
            width: root.width
            title: root.section
            expanded: Boolean(root.row.expanded)
            field_count: root.row.field_count || 0
            count_text: root.row.note || ""
            onToggled: root.section_toggled(root.index)
        }
    }

    Loader {
        id: keywords
        objectName: "keywords"
        active: root.row_kind === MetadataFieldList.Keywords
        visible: active
        y: root.top_gap
        width: root.width
        height: item ? item.implicitHeight : 0
        sourceComponent: Item {
            implicitHeight: keyword_label.height + 4 + box.height
            SmallLabel {
                id: keyword_label
                width: root.width
                horizontalAlignment: Text.AlignLeft
                text: root.row.label || ""
            }
            KeywordFieldRow {
                id: box
                objectName: "keyword_box"
                y: keyword_label.height + 4
                width: root.width
                label: root.row.label || ""
                keywords: root.row.keywords || []
                suggestions: root.keyword_suggestions
                enabled: !root.read_only
                keyword_input_changed: text => typeof root.keyword_input_changed === "function"
                                               ? Boolean(root.keyword_input_changed(root.index, text)) : false
                onKeyword_committed: text => root.keyword_added(root.index, text)
                onSuggestion_picked: suggestion => root.keyword_suggestion_picked(root.index, suggestion)
                onRemove_keyword: keyword => root.keyword_deleted(root.index, keyword)
            }
        }
    }

    Loader {
        id: value_row
        objectName: "value_row"
        active: root.row_kind === MetadataFieldList.Value
        visible: active
        y: root.top_gap
        width: root.width
        height: item ? item.implicitHeight : 0
        sourceComponent: MetadataFieldRowC {
            width: root.width
            height: implicitHeight
            row: root.row
            index: root.index
            paired_row: root.row.pairs_with_next ? root.record_at(root.index + 1) : root.empty_row()
            read_only: root.read_only
            rewrite_value: root.normalize_value
            onEdited: (at, text) => root.value_edited(at, text)
            onRecent_value_chosen: (at, text) => root.recent_value_picked(at, text)
        }
    }
}
