import QtQuick
import Reelwarden

// The editor of one media kind's template: the wide arrangement while `wide`, the narrow one
// otherwise, exactly one at a time. Edits leave as `edited(row)`; the host stores the row and feeds it
// back through `template`. The field that receives tokens lives here, so it survives a switch.
Item {
    id: root
    property templateRow template
    property int kind: 0
    property string project
    property bool wide: false
    readonly property string kind_noun: kind === MediaType.Photo ? "photos" : kind === MediaType.Video ? "clips" : "recordings"
    readonly property templatePreview preview: TemplateSamples.preview(template, kind, project, TemplateSamples.revision)
    // The skip rules are asked only once both previews are free of errors.
    readonly property bool valid: preview.folder_error === "" && preview.name_error === ""
                                  && TemplateSamples.skip_rules_error(template, TemplateSamples.revision) === ""
    property int active_field: 0          // 1: the rename template field; anything else: the folder field
    signal edited(templateRow row)

    implicitWidth: editor.item ? editor.item.implicitWidth : 0
    implicitHeight: editor.item ? editor.item.implicitHeight : 0

    Loader {
        id: editor
        width: root.width
        sourceComponent: root.wide ? wide_editor : narrow_editor
    }

    Component {
        id: wide_editor
        MediaTemplateEditor {
            template: root.template
            kind_noun: root.kind_noun
            preview: root.preview
            active_field: root.active_field
            onEdited: row => root.edited(row)
            onField_activated: field => root.active_field = field
        }
    }

    Component {
        id: narrow_editor
        MediaTemplateEditorB {
            template: root.template
            kind_noun: root.kind_noun
            preview: root.preview
            active_field: root.active_field
            onEdited: row => root.edited(row)
            onField_activated: field => root.active_field = field
        }
    }
}
