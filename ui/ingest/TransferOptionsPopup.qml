import QtQuick
import Reelwarden

// The options of the next transfer. Every control shows the state's value; a change is written
// to the state first and then reported with options_changed, so the controller sees the new
// value and its own writes (Cancel, "Reset to defaults") still reach the controls.
PopupFrame {
    id: root
    max_width: 800
    body_spacing: 4
    footer_left_padding: 24

    readonly property real column_width: (card_width - 32 - 32 - 56) / 2
    readonly property real choice_width: Math.max(column_width, 120)
    readonly property var ingest: IngestWindowState

    function set_option(name, value) {
        ingest[name] = value
        ingest.options_changed()
    }

    Heading {
        objectName: "title"
        width: root.inner_width
        text: "Transfer options"
    }
    RegularLabel {
        objectName: "subtitle"
        width: root.inner_width
        text: (root.ingest.has_source ? root.ingest.source_name : "No source") + " → "
              + (root.ingest.has_primary ? root.ingest.primary_name : "No destination") + " · applies to this transfer only"
        color: Theme.text_secondary
    }
    Item {
        objectName: "columns"
        width: root.inner_width
        height: 24 + Math.max(left_column.height, right_column.height)

        Column {
            id: left_column
            objectName: "left_column"
            y: 24
            width: root.column_width
            spacing: 4

            OptionsSectionTitle { width: root.column_width; text: "Media types" }
            MediaTypeToggle {
                objectName: "photos_toggle"
                width: root.column_width
                text: "Photos"
                icon: "picture"
                detail: root.ingest.photo_files
                checked: root.ingest.copy_photos
                onToggled: value => root.set_option("copy_photos", value)
            }
            MediaTypeToggle {
                objectName: "video_toggle"
                width: root.column_width
                text: "Video"
                icon: "video"
                detail: root.ingest.video_files
                checked: root.ingest.copy_video
                onToggled: value => root.set_option("copy_video", value)
            }
            MediaTypeToggle {
                objectName: "audio_toggle"
                width: root.column_width
                text: "Audio"
                icon: "waveform"
                detail: root.ingest.audio_files
                checked: root.ingest.copy_audio
                onToggled: value => root.set_option("copy_audio", value)
            }
            RegularLabel {
                objectName: "types_note"
                width: root.column_width
                text: "Unchecked types stay on the source and are not copied."
                color: Theme.text_secondary
                wrapMode: Text.WordWrap
                elide: Text.ElideNone
            }
            OptionsSectionTitle { width: root.column_width; gap: 24; text: "Photo filters" }
            Column {
                topPadding: 8
                spacing: 12
                width: root.column_width

                Dropdown {
                    objectName: "raw_filter"
                    label: "RAW photos"
                    width: root.choice_width
                    enabled: root.ingest.copy_photos
                    model: ["Copy RAW and non-RAW photos", "Copy RAW photos only", "Copy non-RAW photos only"]
                    current_index: root.ingest.photo_filter
                    onSelected: index => root.set_option("photo_filter", index)
                }
                Dropdown {
                    objectName: "locked_filter"
                    label: "Locked photos"
                    width: root.choice_width
                    enabled: root.ingest.copy_photos
                    model: ["Copy locked and unlocked photos", "Copy locked photos only", "Copy unlocked photos only"]
                    current_index: root.ingest.locked_filter
                    onSelected: index => root.set_option("locked_filter", index)
                }
                Item {
                    width: root.column_width
                    height: 32
                    CheckBox {
                        objectName: "apply_template"
                        y: 2
                        text: "Apply metadata template"
                        enabled: root.ingest.copy_photos
                        checked: root.ingest.apply_template
                        onToggled: value => root.set_option("apply_template", value)
                    }
                    PushButton {
                        objectName: "edit_template_button"
                        x: parent.width - width
                        text: "Edit template…"
                        onClicked: root.ingest.edit_metadata_template()
                    }
                }
            }
        }

        Column {
            id: right_column
            objectName: "right_column"
            x: root.column_width + 56
            y: 24
            width: root.column_width
            spacing: 4

            OptionsSectionTitle { width: root.column_width; text: "Copy" }
            OptionSelect {
                objectName: "incremental"
                width: root.column_width
                text: "Incremental ingest"
                description: "Copy new files only; skip files already ingested."
                checked: root.ingest.incremental
                onToggled: value => root.set_option("incremental", value)
            }
            Column {
                topPadding: 8
                spacing: 4
                width: root.column_width

                RegularLabel { width: root.column_width; text: "Verification" }
                Dropdown {
                    objectName: "verification"
                    label: "Verification"
                    width: root.choice_width
                    model: ["Transfer — sizes only", "Source — source checksummed twice", "Source and destination"]
                    current_index: root.ingest.verification
                    onSelected: index => root.set_option("verification", index)
                }
                SmallLabel {
                    objectName: "verification_note"
                    width: root.column_width
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.WordWrap
                    text: root.ingest.verification === 0 ? "Fastest. Do not use it if you plan to erase your sources."
                        : root.ingest.verification === 1 ? "Rules out read errors; copies are checked by size."
                        : "Every copy is read back and compared with the source."
                }
                SmallLabel {
                    objectName: "profile_note"
                    width: root.column_width
                    visible: root.ingest.embeds_profiles
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.WordWrap
                    text: "JPEG copies carry the colour profile; their checksums are those of the copies."
                }
            }
            OptionsSectionTitle { width: root.column_width; gap: 24; text: "After ingest" }
            Column {
                topPadding: 8
                spacing: 12
                width: root.column_width

                Dropdown {
                    objectName: "open_sheets"
                    label: "After ingest"
                    width: root.choice_width
                    model: ["Open contact sheets after ingest", "Don't open contact sheets"]
                    current_index: root.ingest.open_mode
                    onSelected: index => root.set_option("open_mode", index)
                }
                CheckBox {
                    objectName: "background"
                    width: Math.max(root.column_width, implicitWidth)
                    text: "Open contact sheets in background"
                    enabled: root.ingest.open_mode === 0
                    checked: root.ingest.open_in_background
                    onToggled: value => root.set_option("open_in_background", value)
                }
                OptionSelect {
                    objectName: "eject"
                    width: root.column_width
                    text: root.ingest.verification > 0 ? "Eject source after verification" : "Eject source after ingest"
                    description: !root.ingest.source_is_volume ? "The source isn't a card or drive."
                               : root.ingest.verification > 0 ? "Only after every checksum matches."
                               : "Only after every file is copied."
                    enabled: root.ingest.source_is_volume
                    checked: root.ingest.unmount_after
                    onToggled: value => root.set_option("unmount_after", value)
                }
            }
        }
    }

    footer_left: [
        FlatButton {
            objectName: "reset_link"
            text: "Reset to defaults"
            enabled: !root.ingest.options_saved
            onClicked: root.ingest.revert_options()
        },
        FlatButton {
            objectName: "save_defaults_link"
            text: root.ingest.options_saved ? "These are the defaults" : "Save as defaults"
            enabled: !root.ingest.options_saved
            onClicked: root.ingest.apply_options()
        }
    ]
    footer_right: [
        PushButton {
            objectName: "cancel_button"
            text: "Cancel"
            onClicked: root.ingest.close_options(false)
        },
        PushButton {
            objectName: "done_button"
            width: Math.max(min_width, 140)
            kind: "primary"
            text: "Done"
            onClicked: root.ingest.close_options(true)
        }
    ]
}
