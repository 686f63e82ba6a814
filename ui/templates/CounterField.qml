import QtQuick
import Reelwarden

// The rename section of one media template: whether files are renamed, the rename template, the
// counter with its Reset, the restart option, and the resolved file name with any error under it.
// Every edit is emitted as a changed copy of `template`; the host stores it and feeds it back.
Item {
    id: root
    property templateRow template
    property string kind_noun
    property templatePreview preview
    readonly property real minimum_width: Math.max(80, rename_check.implicitWidth, counter_row.implicitWidth,
                                                   restart_check.implicitWidth)
    signal edited(templateRow row)
    signal field_activated()

    // Inserts `token` at the rename field's cursor and leaves the cursor right after it.
    function insert_token(token: string) {
        if (!template.rename) return
        const at = name_field.cursor_position
        root.edited(template.with_name(TemplateSamples.insert_token(template.name, at, token)))
        name_field.focus_at(Math.min(at + token.length, 2147483647))
    }

    implicitWidth: minimum_width
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: root.width
        spacing: 8

        CheckBox {
            id: rename_check
            objectName: "rename_check"
            width: Math.max(root.width, implicitWidth)
            text: "Rename " + root.kind_noun + " as"
            checked: root.template.rename
            onToggled: value => root.edited(root.template.with_rename(value))
        }

        TextField {
            id: name_field
            objectName: "name_field"
            label: rename_check.text
            width: Math.max(root.width, 80)
            text: root.template.name
            monospace: true
            enabled: root.template.rename
            onHas_focusChanged: if (has_focus) root.field_activated()
            onEdited: text => {
                root.field_activated()
                root.edited(root.template.with_name(text))
            }
            Component.onCompleted: place_cursor(0)
        }

        Preview {
            objectName: "name_preview"
            width: root.width
            text: root.preview.name
        }

        Loader {
            objectName: "name_error"
            active: root.preview.name_error !== ""
            visible: active
            width: root.width
            sourceComponent: TemplateErrorNote { text: root.preview.name_error }
        }

        Item {
            id: counter_row
            objectName: "counter_row"
            width: root.width
            height: 40
            implicitWidth: caption.width + 8 + 90 + 8 + reset_button.implicitWidth

            RegularLabel {
                id: caption
                y: 8
                width: Math.ceil(implicitWidth)
                height: 32
                text: "Counter:"
                color: root.template.rename ? Theme.text : Theme.text_disabled
            }

            TextField {
                id: counter_field
                objectName: "counter_field"
                label: caption.text
                x: caption.width + 8
                y: 8
                width: 90
                text: root.template.counter_text
                monospace: true
                enabled: root.template.rename
                onEdited: text => root.edited(root.template.with_counter_text(text))
            }

            PushButton {
                id: reset_button
                objectName: "reset_button"
                x: counter_field.x + 90 + 8
                y: 8
                text: "Reset"
                enabled: root.template.rename
                onClicked: root.edited(root.template.with_counter_text(
                                           TemplateSamples.counter_reset_text(root.template.counter_text)))
            }
        }

        CheckBox {
            id: restart_check
            objectName: "restart_check"
            width: Math.max(root.width, implicitWidth)
            text: "Restart at " + root.template.counter_text + " for each ingest"
            checked: root.template.restart
            enabled: root.template.rename
            onToggled: value => root.edited(root.template.with_restart(value))
        }
    }
}
