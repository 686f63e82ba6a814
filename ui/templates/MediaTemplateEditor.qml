import QtQuick
import Reelwarden

// The wide arrangement: folder and rename parts side by side, the token palette below. The columns
// start at 340 px and share what is left or missing equally, never below the parts' minimum widths.
Item {
    id: root
    property templateRow template
    property string kind_noun
    property templatePreview preview
    property int active_field
    readonly property var column_widths: SegmentLayout.widths(
        [340, 340], Math.max(folder_part.minimum_width, rename_part.minimum_width), width, 32)
    readonly property real row_height: Math.max(folder_part.implicitHeight, rename_part.implicitHeight)
    signal edited(templateRow row)
    signal field_activated(int field)

    implicitWidth: 2 * Math.max(folder_part.minimum_width, rename_part.minimum_width) + 32
    implicitHeight: row_height + 24 + token_palette.implicitHeight

    FolderTemplateEditor {
        id: folder_part
        objectName: "folder_part"
        width: root.column_widths[0]
        height: root.row_height
        template: root.template
        kind_noun: root.kind_noun
        preview: root.preview
        onEdited: row => root.edited(row)
        onField_activated: root.field_activated(0)
    }

    CounterField {
        id: rename_part
        objectName: "rename_part"
        x: folder_part.width + 32
        width: root.column_widths[1]
        height: root.row_height
        template: root.template
        kind_noun: root.kind_noun
        preview: root.preview
        onEdited: row => root.edited(row)
        onField_activated: root.field_activated(1)
    }

    TokenPalette {
        id: token_palette
        y: root.row_height + 24
        width: root.width
        onInsert_token: token => root.active_field === 1 ? rename_part.insert_token(token)
                                                         : folder_part.insert_token(token)
    }
}
