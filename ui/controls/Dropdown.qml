import QtQuick
import Reelwarden

// A single choice from a short list of strings. A click on the field opens the list below it; a
// click on a choice reports its index through `selected`, and the host stores it in current_index.
Item {
    id: root
    property var model: []
    property int current_index: 0
    readonly property int count: model ? model.length : 0
    readonly property string current_value: current_index >= 0 && current_index < count ? model[current_index] : ""
    readonly property alias popup_open: popup.opened
    signal selected(int index)

    function open_popup() {
        if (enabled) popup.open()
    }

    implicitWidth: 240
    implicitHeight: 32
    height: 32
    Accessible.role: Accessible.ComboBox
    Accessible.name: current_value

    Rectangle {
        anchors.fill: parent
        radius: 6
        border.width: 1
        color: root.enabled && area.containsMouse ? Theme.surface_hover : Theme.surface
        border.color: root.enabled ? Theme.border_strong : Theme.border
    }

    RegularLabel {
        id: label
        x: 12
        y: (32 - height) / 2
        width: Math.max(root.width - 40, 0)
        text: root.current_value
        color: root.enabled ? Theme.text : Theme.text_disabled
    }

    Icon {
        x: root.width - 28
        y: 8
        source: "chevron-down"
        color: label.color
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.open_popup()
    }

    ControlPopup {
        id: popup
        objectName: "list"
        opener: root
        y: 34
        width: root.width
        height: 8 + 28 * root.count

        contentItem: Item {
            Repeater {
                model: root.model
                DropdownOptionRow {
                    required property int index
                    required property var modelData
                    x: 4
                    y: 4 + 28 * index
                    width: root.width - 8
                    text: modelData
                    current: index === root.current_index
                    onChosen: {
                        popup.close()
                        root.selected(index)
                    }
                }
            }
        }
    }
}
