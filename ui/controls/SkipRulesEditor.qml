import QtQuick
import Reelwarden

// "Skip files": the file rules and the folder rules of one media template, side by side in two equal
// columns. Each keystroke hands a changed copy of the template to `edited`, then raises `changed`.
// Folder rules that do not parse stay as typed; the reason shows in place of their hint.
Item {
    id: root
    property templateRow template
    signal edited(templateRow row)
    signal changed()

    readonly property string folder_rules_error: TemplateSamples.skip_rules_error(template, TemplateSamples.revision)
    readonly property real column_width: Math.max(80, (width - 32) / 2)
    // A hint too long for its column is cut on one line; its tooltip and its accessible name hold it whole.
    readonly property real column_height: files_label.height + 32 + files_hint.height + 16

    implicitWidth: 2 * 80 + 32
    implicitHeight: title.height + 8 + column_height

    BoldLabel {
        id: title
        width: root.width
        text: "Skip files"
    }

    Item {
        id: files_column
        y: title.height + 8
        width: root.column_width
        height: root.column_height

        BoldLabel { id: files_label; width: parent.width; text: "Do not copy files" }
        TextField {
            objectName: "skip_files"
            label: files_label.text
            y: files_label.height + 8
            width: parent.width
            placeholder_text: "None"
            text: root.template.skip_files
            onEdited: text => { root.edited(root.template.with_skip_files(text)); root.changed() }
        }
        HintLabel {
            id: files_hint
            objectName: "files_hint"
            y: files_label.height + 8 + 32 + 8
            width: parent.width
            text: "E.g. .thumbs; .xml; *S03.mp4"
        }
    }

    Item {
        id: folders_column
        x: root.column_width + 32
        y: files_column.y
        width: root.column_width
        height: root.column_height

        BoldLabel { id: folders_label; width: parent.width; text: "Ignore folders" }
        TextField {
            objectName: "skip_folders"
            label: folders_label.text
            y: folders_label.height + 8
            width: parent.width
            placeholder_text: "None"
            text: root.template.skip_folders
            onEdited: text => { root.edited(root.template.with_skip_folders(text)); root.changed() }
        }
        HintLabel {
            id: folder_hint
            objectName: "folder_hint"
            y: folders_label.height + 8 + 32 + 8
            width: parent.width
            text: root.folder_rules_error !== "" ? root.folder_rules_error
                                                 : "E.g. AVCHD<2MB; PROXY (with a size: only while it holds less)"
            color: root.folder_rules_error !== "" ? Theme.danger : Theme.text_secondary
        }
    }
}
