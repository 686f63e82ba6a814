import QtQuick
import Reelwarden

// A multi-choice filter button: its list offers "Any" and one row per entry of `model` (true = the
// option is chosen). It shows what the host binds and reports clicks; the list stays open while its
// rows are clicked and closes on a click outside it.
Rectangle {
    id: root
    property string text
    property bool active
    property var model: []
    property bool color_labels
    readonly property var color_label_names: ["No label", "Red", "Yellow", "Green", "Blue", "Purple"]
    readonly property var rating_names: ["No rating", "1 ★", "2 ★★", "3 ★★★", "4 ★★★★", "5 ★★★★★"]
    readonly property int count: model ? model.length : 0
    readonly property alias popup_open: popup.opened
    signal any_clicked()
    signal option_toggled(int index)

    // A fresh opening: the list shown before closes first, so one control never shows two.
    function open_popup() {
        popup.close()
        popup.open()
    }
    function option_name(index: int): string {
        const names = color_labels ? color_label_names : rating_names
        return index < names.length ? names[index] : ""
    }

    width: 120
    height: 32
    radius: 6
    border.width: 1
    border.color: active ? Theme.accent : Theme.border_strong
    color: area.containsMouse ? Theme.surface_hover : Theme.surface
    Accessible.role: Accessible.ComboBox
    Accessible.name: text

    RegularLabel {
        x: 12
        y: (32 - height) / 2
        width: 80
        text: root.text
        color: root.active ? Theme.accent : Theme.text
    }

    Icon {
        x: 92
        y: 8
        source: "chevron-down"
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
        width: 180
        height: 4 + 28 + 1 + 28 * root.count + 4

        // Rows placed by index: a Column would reorder rebuilt delegates.
        contentItem: Item {
            Rectangle {
                x: 4
                y: 4
                width: 172
                height: 28
                radius: 4
                color: any_area.containsMouse ? Theme.surface_hover : "transparent"
                RegularLabel {
                    x: 8
                    y: (28 - height) / 2
                    text: "Any"
                    font.weight: root.active ? 400 : 600
                }
                MouseArea {
                    id: any_area
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: root.any_clicked()
                }
            }
            Rectangle {
                x: 4
                y: 32
                width: 172
                height: 1
                color: Theme.border
            }
            Repeater {
                model: root.model
                FilterOptionRow {
                    required property int index
                    required property var modelData
                    objectName: "option " + index
                    x: 4
                    y: 33 + 28 * index
                    text: root.option_name(index)
                    checked: modelData === true && root.active
                    swatch: root.color_labels && index > 0 ? index : 0
                    onClicked: root.option_toggled(index)
                }
            }
        }
    }
}
