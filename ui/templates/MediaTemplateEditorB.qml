import QtQuick
import Reelwarden

// The narrow arrangement: folder part, a separator, rename part and token palette in one column.
Item {
    id: root
    property templateRow template
    property string kind_noun
    property templatePreview preview
    property int active_field
    signal edited(templateRow row)
    signal field_activated(int field)

    implicitWidth: Math.max(folder_part.minimum_width, rename_part.minimum_width, token_palette.implicitWidth)
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: root.width
        spacing: 8

        FolderTemplateEditor {
            id: folder_part
            objectName: "folder_part"
            width: root.width
            template: root.template
            kind_noun: root.kind_noun
            preview: root.preview
            onEdited: row => root.edited(row)
            onField_activated: root.field_activated(0)
        }

        Item { width: root.width; height: 12 }

        Rectangle {
            objectName: "separator"
            width: root.width
            height: 1
            color: Theme.border
        }

        Item { width: root.width; height: 8 }

        CounterField {
            id: rename_part
            objectName: "rename_part"
            width: root.width
            template: root.template
            kind_noun: root.kind_noun
            preview: root.preview
            onEdited: row => root.edited(row)
            onField_activated: root.field_activated(1)
        }

        Item { width: root.width; height: 12 }

        TokenPalette {
            id: token_palette
            width: root.width
            onInsert_token: token => root.active_field === 1 ? rename_part.insert_token(token)
                                                             : folder_part.insert_token(token)
        }
    }
}
