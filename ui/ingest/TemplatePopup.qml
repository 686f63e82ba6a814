import QtQuick
import Reelwarden

// The naming template of one media kind: presets beside the heading, the narrow editor, and
// "Reset to defaults", "Cancel" and "Done" (only while the template is valid). Every edit and
// every preset chosen is stored into the state's template; the controller loads and saves it.
PopupFrame {
    id: root
    max_width: 640
    footer_left_padding: 24

    readonly property int kind: IngestWindowState.template_kind

    Item {
        objectName: "header_row"
        width: root.inner_width
        height: Math.max(heading.implicitHeight, presets.implicitHeight)

        Heading {
            id: heading
            objectName: "heading"
            width: Math.ceil(implicitWidth)
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: root.kind === MediaType.Photo ? "Photos" : root.kind === MediaType.Video ? "Video" : "Audio"
        }
        PresetPicker {
            id: presets
            objectName: "presets"
            x: heading.width + 8
            width: root.inner_width - heading.width - 8
            template: IngestWindowState.template
            media_kind: root.kind
            onEdited: row => IngestWindowState.template = row
        }
    }
    RegularLabel {
        objectName: "description"
        width: root.inner_width
        color: Theme.text_secondary
        text: (root.kind === MediaType.Photo ? "RAW, JPEG and sidecar files."
             : root.kind === MediaType.Video ? "Clips with their chapters and sidecar files."
             : "Recordings with their takes and tracks.") + " Saved for every ingest, as in Preferences › Templates."
    }
    TemplateEditorPanel {
        id: editor
        objectName: "editor"
        width: root.inner_width
        template: IngestWindowState.template
        kind: root.kind
        project: IngestWindowState.project_name
        wide: false
        onEdited: row => IngestWindowState.template = row
    }

    footer_left: FlatButton {
        objectName: "reset_link"
        text: "Reset to defaults"
        onClicked: IngestWindowState.template_default()
    }
    footer_right: [
        PushButton {
            objectName: "cancel_button"
            text: "Cancel"
            onClicked: IngestWindowState.close_template(false)
        },
        PushButton {
            objectName: "done_button"
            width: Math.max(min_width, 140)
            kind: "primary"
            text: "Done"
            enabled: editor.valid
            onClicked: IngestWindowState.close_template(true)
        }
    ]
}
