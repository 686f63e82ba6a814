import QtQuick
import Reelwarden

// The folder part of one media template: the camera folders kept or flattened, into a named folder
// or straight into the destination, the folder template, and the resolved folder with any error.
// Every edit is emitted as a changed copy of `template`; the host stores it and feeds it back.
Item {
    id: root
    property templateRow template
    property string kind_noun
    property templatePreview preview
    readonly property real minimum_width: 120
    signal edited(templateRow row)
    signal field_activated()

    // Inserts `token` at the folder field's cursor and leaves the cursor right after it; only while
    // the files go into a folder named by the template.
    function insert_token(token: string) {
        if (template.folder_choice !== 0) return
        const at = folder_field.cursor_position
        root.edited(template.with_folder(TemplateSamples.insert_token(template.folder, at, token)))
        folder_field.focus_at(Math.min(at + token.length, 2147483647))
    }

    implicitWidth: minimum_width
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: root.width
        spacing: 8

        BoldLabel {
            width: root.width
            text: "Source directory structure"
        }

        Dropdown {
            objectName: "structure_choice"
            label: "Source directory structure"
            width: Math.max(root.width, 120)
            model: ["Ignore — copy all into one folder", "Keep camera folders"]
            current_index: root.template.structure_choice
            onSelected: index => root.edited(root.template.with_structure_choice(index))
        }

        BoldLabel {
            width: root.width
            height: implicitHeight + 8
            verticalAlignment: Text.AlignBottom
            text: "Copy " + root.kind_noun
        }

        Dropdown {
            objectName: "folder_choice"
            label: "Copy " + root.kind_noun
            width: Math.max(root.width, 120)
            model: ["Into folder with name", "Into the destination folder"]
            current_index: root.template.folder_choice
            onSelected: index => root.edited(root.template.with_folder_choice(index))
        }

        BoldLabel {
            width: root.width
            height: implicitHeight + 8
            verticalAlignment: Text.AlignBottom
            text: "Folder template"
        }

        TextField {
            id: folder_field
            objectName: "folder_field"
            label: "Folder template"
            width: Math.max(root.width, 80)
            text: root.template.folder
            monospace: true
            enabled: root.template.folder_choice === 0
            onHas_focusChanged: if (has_focus) root.field_activated()
            onEdited: text => {
                root.field_activated()
                root.edited(root.template.with_folder(text))
            }
            Component.onCompleted: place_cursor(0)
        }

        Preview {
            objectName: "folder_preview"
            width: root.width
            text: root.preview.folder
        }

        Loader {
            objectName: "folder_error"
            active: root.preview.folder_error !== ""
            visible: active
            width: root.width
            sourceComponent: TemplateErrorNote { text: root.preview.folder_error }
        }
    }
}
