import QtQuick
import Reelwarden

// A check box with an optional grey note under its caption; the host stores `checked` on `toggled`.
Item {
    id: root
    property string text
    property string description
    property bool checked
    signal toggled(bool value)

    implicitWidth: Math.max(check.implicitWidth, note.item ? note.item.implicitWidth + 24 : 0)
    implicitHeight: 28 + (note.item ? note.item.implicitHeight : 0)
    height: implicitHeight

    CheckBox {
        id: check
        width: Math.max(root.width, implicitWidth)
        text: root.text
        checked: root.checked
        enabled: root.enabled
        onToggled: value => root.toggled(value)
    }

    // The note keeps its colour while the option is disabled.
    Loader {
        id: note
        active: root.description !== ""
        visible: active
        x: 24
        y: 28
        width: Math.max(root.width - 24, 0)
        sourceComponent: RegularLabel {
            text: root.description
            color: Theme.text_secondary
        }
    }
}
