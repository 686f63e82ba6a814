import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Reelwarden

// The developers' page of the program's own controls, one titled card per kind, in every state.
// Opened alone by `--gallery`; nothing outside this file reads or writes it, and it saves nothing.
Window {
    id: gallery
    objectName: "gallery"
    title: "Reelwarden — widget gallery"
    width: 720
    height: 1180
    // The whole page is always visible: there is no scroll view.
    minimumWidth: page.implicitWidth + 48
    minimumHeight: page.implicitHeight + 48
    visible: false
    color: Theme.surface_2
    // The page may ask for more than the size above; the window never opens smaller than the page.
    Component.onCompleted: {
        width = Math.max(width, minimumWidth)
        height = Math.max(height, minimumHeight)
    }

    // The three live demonstrations write these.
    property int radio_choice: 0
    property int rating_value: 3
    property int picked_colour_label: 2

    // One card of the page: a row of controls packed from the left, 16 inside its edges.
    component Card: Rectangle {
        default property alias controls: row.data
        property alias spacing: row.spacing
        Layout.fillWidth: true
        implicitWidth: row.implicitWidth + 32
        implicitHeight: row.implicitHeight + 32
        radius: 6
        color: Theme.window_background

        Row {
            id: row
            x: 16
            y: 16
            spacing: 16
        }
    }

    component Heading: BoldLabel {
        Layout.fillWidth: true
    }

    ColumnLayout {
        id: page
        x: 24
        y: 24
        width: gallery.width - 48
        spacing: 16

        Heading { text: "Icons" }
        Card {
            objectName: "icons_card"
            spacing: 12
            Repeater {
                model: ["bolt", "chevron-down", "plus", "minus", "pointer", "loupe", "rotate-left",
                        "rotate-right", "info", "crop", "cross", "folder", "arrow-left", "arrow-right"]
                Icon {
                    required property string modelData
                    objectName: "icon_tile"
                    source: modelData
                }
            }
        }

        Heading { text: "Buttons" }
        Card {
            objectName: "buttons_card"
            PushButton { text: "Button" }
            PushButton { text: "Button"; kind: "primary" }
            PushButton { text: "Button"; enabled: false }
            PushButton { text: "Ingest"; kind: "primary"; enabled: false }
        }

        // The check boxes and the first drop-down keep what they are given, as a host does.
        Heading { text: "Checkboxes" }
        Card {
            objectName: "checkboxes_card"
            CheckBox { text: "Checkbox label"; onToggled: value => checked = value }
            CheckBox { text: "Checkbox label"; enabled: false }
            CheckBox { text: "Checkbox label"; checked: true; onToggled: value => checked = value }
            CheckBox { text: "Checkbox label"; checked: true; enabled: false }
        }

        Heading { text: "Radio buttons" }
        Card {
            objectName: "radios_card"
            RadioButton { objectName: "radio_1"; text: "Radio label"; checked: gallery.radio_choice === 0
                          onClicked: gallery.radio_choice = 0 }
            RadioButton { objectName: "radio_2"; text: "Radio label"; enabled: false }
            RadioButton { objectName: "radio_3"; text: "Radio label"; checked: gallery.radio_choice === 1
                          onClicked: gallery.radio_choice = 1 }
            RadioButton { objectName: "radio_4"; text: "Radio label"; checked: true; enabled: false }
        }

        Heading { text: "Dropdowns" }
        Card {
            objectName: "dropdowns_card"
            Dropdown { label: "Sort by"; model: ["Dropdown value", "Capture time", "Filename"]
                       onSelected: index => current_index = index }
            Dropdown { label: "Disabled"; model: ["Dropdown value"]; enabled: false }
        }

        Heading { text: "Text fields" }
        Card {
            objectName: "text_fields_card"
            TextField { text: "Text field value" }
            TextField { placeholder_text: "Text field value"; enabled: false }
            TextField { placeholder_text: "Placeholder"; width: 120 }
        }

        Heading { text: "Icon buttons" }
        Card {
            objectName: "icon_buttons_card"
            IconButton { icon: "bolt" }
            IconButton { icon: "bolt"; checked: true }
            IconButton { icon: "bolt"; enabled: false }
            IconButton { icon: "bolt"; width: 32; height: 32 }
            IconButton { icon: "bolt"; width: 32; height: 32; checked: true }
            IconButton { icon: "bolt"; width: 32; height: 32; enabled: false }
        }

        Heading { text: "Rating" }
        Card {
            objectName: "rating_samples_card"
            Repeater {
                model: 6
                Rating {
                    required property int index
                    objectName: "rating_sample"
                    value: index
                    interactive: false
                }
            }
        }
        Card {
            objectName: "live_rating_card"
            Rating {
                objectName: "live_rating"
                value: gallery.rating_value
                onRated: value => gallery.rating_value = value
            }
            RegularLabel {
                objectName: "rating_text"
                text: "click to rate: " + gallery.rating_value
            }
        }

        Heading { text: "Color labels" }
        Card {
            objectName: "colour_labels_card"
            Repeater {
                model: 6
                ColorLabelSwatch {
                    required property int index
                    objectName: "swatch"
                    label: index
                    onClicked: gallery.picked_colour_label = index
                }
            }
            RegularLabel {
                objectName: "picked_text"
                text: "picked: " + gallery.picked_colour_label
            }
        }

        Heading { text: "Cell checkbox (14px) and media actions" }
        Card {
            objectName: "media_card"
            CheckMarkBox { size: 14 }
            CheckMarkBox { size: 14; checked: true }
            Rectangle {
                objectName: "media_cell"
                width: 160
                height: 100
                color: Theme.backdrop

                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    MediaActionButton { objectName: "media_action"; icon: "rotate-left" }
                    MediaActionButton { objectName: "media_action"; icon: "info" }
                    MediaActionButton { objectName: "media_action"; icon: "loupe" }
                }
            }
        }
    }
}
