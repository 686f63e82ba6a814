import QtQuick
import Reelwarden

// One metadata field of the sidecar editor: its label over its value editor, or, for a yes/no field,
// a check box that carries the label and reports "True" or "False".
Item {
    id: root
    property var field: ({})
    property bool read_only
    property var rewrite_value: null   // function(text) -> text
    signal edited(string text)
    signal recent_value_chosen(string text)

    readonly property bool yes_no: Boolean(field && field.is_boolean)
    readonly property string label_text: field && field.label !== undefined ? field.label : ""

    implicitWidth: yes_no ? box.implicitWidth : 108
    implicitHeight: yes_no ? 28 : label.height + 4 + editor.height

    // The label keeps its own height: a height bound to its implicit height asks the text for its first
    // layout inside that binding when a hidden field is shown, and the answer re-enters the binding.
    SmallLabel {
        id: label
        objectName: "label"
        visible: !root.yes_no
        width: root.width
        horizontalAlignment: Text.AlignLeft
        text: root.label_text
    }

    Loader {
        id: editor
        objectName: "editor"
        active: !root.yes_no
        visible: active
        y: label.height + 4
        width: root.width
        height: item ? item.implicitHeight : 0
        sourceComponent: RecentValuesPopup {
            width: root.width
            field: root.field
            read_only: root.read_only
            rewrite_value: root.rewrite_value
            onEdited: text => root.edited(text)
            onRecent_value_chosen: text => root.recent_value_chosen(text)
        }
    }

    Loader {
        id: box
        objectName: "check_box"
        active: root.yes_no
        visible: active
        sourceComponent: CheckBox {
            width: Math.max(root.width, implicitWidth)
            text: root.label_text
            checked: root.field && root.field.value === "True"
            enabled: !root.read_only
            onToggled: value => root.edited(value ? "True" : "False")
        }
    }
}
