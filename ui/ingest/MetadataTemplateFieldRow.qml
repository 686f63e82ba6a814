import QtQuick
import Reelwarden

// One field of the metadata template dialog: its label in a 150 px column and a text field that
// writes each keystroke into the row's value. Return presses nothing.
Item {
    id: root
    required property int index
    required property string label
    required property string value

    implicitWidth: 242
    implicitHeight: 32
    height: 32

    // The cursor goes after the text, as when Tab brings the keyboard in.
    function take_keyboard() { field.focus_at(field.text.length) }

    RegularLabel {
        objectName: "label"
        width: 150
        height: 32
        text: root.label + ":"
    }
    TextField {
        id: field
        objectName: "field"
        label: root.label
        x: 162
        width: Math.max(root.width - 162, 80)
        text: root.value
        onEdited: text => MetadataTemplateDialogState.set_value(root.index, text)
    }
}
