import QtQuick
import Reelwarden

// Applies, saves and deletes named presets of the template being edited, keeping to its right edge.
// A pick is emitted as `edited(row)`; the host stores it. Saves and deletes raise the samples'
// revision, which every preset question passes, so the list follows.
Item {
    id: root
    property templateRow template
    property int media_kind: 0
    readonly property int selected_index: TemplateSamples.preset_index(template, media_kind, TemplateSamples.revision)
    property bool naming: false           // the picker's own state: the name field replaces the list
    signal edited(templateRow row)

    implicitWidth: parts.implicitWidth
    implicitHeight: 32
    height: 32

    Row {
        id: parts
        anchors.right: parent.right
        height: 32
        spacing: 8

        Loader {
            objectName: "preset_list"
            active: !root.naming
            visible: active
            sourceComponent: Dropdown {
                width: 200
                label: "Preset"
                model: TemplateSamples.preset_names(root.template, root.media_kind, TemplateSamples.revision)
                current_index: root.selected_index
                onSelected: index => root.edited(TemplateSamples.load_preset(root.template, root.media_kind, index))
            }
        }

        Loader {
            objectName: "save_button"
            active: !root.naming
            visible: active
            sourceComponent: PushButton {
                text: "Save as preset…"
                onClicked: root.naming = true
            }
        }

        Loader {
            objectName: "delete_button"
            active: !root.naming && TemplateSamples.has_preset(root.media_kind, root.selected_index, TemplateSamples.revision)
            visible: active
            sourceComponent: PushButton {
                text: "Delete"
                onClicked: {
                    TemplateSamples.delete_preset(root.media_kind, root.selected_index)
                    TemplateSamples.raise_revision()
                }
            }
        }

        Loader {
            objectName: "name_field"
            active: root.naming
            visible: active
            sourceComponent: TextField {
                width: 220
                label: "Preset name"
                placeholder_text: "Preset name"
                // A name of blanks only saves nothing, so the row stays and nothing looks saved.
                onAccepted: text => {
                    if (!TemplateSamples.save_preset(root.template, root.media_kind, text)) return
                    TemplateSamples.raise_revision()
                    root.naming = false
                }
                Component.onCompleted: focus_at(0)
            }
        }

        Loader {
            objectName: "cancel_button"
            active: root.naming
            visible: active
            sourceComponent: PushButton {
                text: "Cancel"
                onClicked: root.naming = false
            }
        }
    }
}
