import QtQuick
import QtQuick.Window
import Reelwarden

// The template editor for looking at: the narrow panel under a picker that is naming a preset, and
// the wide panel under a picker showing a saved preset. The hosts store every edit, as windows do.
Window {
    id: scene
    width: 1340
    height: 760
    visible: true
    color: Theme.window_background
    title: Theme.dark ? "Template editor (dark)" : "Template editor (light)"

    property templateRow blank
    property templateRow narrow_row: TemplateSamples.load_preset(blank, 0, 0).with_rename(true)
                                     .with_name("IMG_{counter}").with_counter_text("12a")
    property templateRow wide_row: TemplateSamples.load_preset(blank, 1, 1)
    property bool incremental: true
    property var kinds: [true, false, true]

    Component.onCompleted: {
        narrow_picker.naming = true
        narrow_panel.active_field = 1
    }

    Column {
        x: 16
        y: 16
        width: 460
        spacing: 16

        Heading { text: Theme.dark ? "Dark" : "Light" }

        PresetPicker {
            id: narrow_picker
            width: parent.width
            template: scene.narrow_row
            onEdited: row => scene.narrow_row = row
        }

        TemplateEditorPanel {
            id: narrow_panel
            width: parent.width
            template: scene.narrow_row
            project: "Feature Day 4"
            onEdited: row => scene.narrow_row = row
        }
    }

    Column {
        x: 508
        y: 16
        width: 812
        spacing: 16

        Heading { text: "Wide, clips" }

        PresetPicker {
            width: parent.width
            media_kind: 1
            template: scene.wide_row
            onEdited: row => scene.wide_row = row
        }

        TemplateEditorPanel {
            width: parent.width
            kind: 1
            wide: true
            template: scene.wide_row
            project: "Feature Day 4"
            onEdited: row => scene.wide_row = row
        }
    }

    // The lines of the Ingest window's Transfer options popup, under the wide editor.
    Column {
        x: 508
        y: 500
        width: 420
        spacing: 4

        OptionSelect {
            width: parent.width
            text: "Incremental ingest"
            description: "Copy new files only; skip files already ingested."
            checked: scene.incremental
            onToggled: value => scene.incremental = value
        }

        OptionSelect {
            width: parent.width
            enabled: false
            text: "Eject source after ingest"
            description: "The source isn't a card or drive."
        }

        Repeater {
            model: ["Photos", "Video", "Audio"]
            MediaTypeToggle {
                required property int index
                required property string modelData
                width: 300
                text: modelData
                detail: index === 1 ? "" : (index + 1) * 412 + " files"
                icon: index === 0 ? "picture" : ""
                checked: scene.kinds[index]
                onToggled: value => {
                    const kinds = scene.kinds.slice()
                    kinds[index] = value
                    scene.kinds = kinds
                }
            }
        }

        Row {
            spacing: 8
            FlatButton { text: "Reset to defaults" }
            FlatButton { text: "No shift"; enabled: false }
        }
    }
}
