import QtQuick
import Reelwarden
import "activation.js" as Activation

// A multi-choice filter button: its list offers "Any" and one row per entry of `model` (true = the
// option is chosen). It shows what the host binds and reports clicks; the list stays open while its
// rows are clicked and closes on a click outside it or Escape. A click, Space, Return or Alt+Down
// while it has the focus, or assistive technology's press opens the list; there Up and Down move
// and Space or Return switches the row under the keyboard, as a click does.
Rectangle {
    id: root
    property string text
    property string label              // for assistive technology: what is filtered; the caption is its value
    readonly property string current_value: text
    property bool active
    property var model: []
    property bool color_labels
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
        if (color_labels) return index === 0 ? "No label" : Theme.label_names[index] || ""
        return index < rating_names.length ? rating_names[index] : ""
    }
    // Row 0 is "Any", row i + 1 the option i.
    function switch_row(row: int) {
        if (row === 0) root.any_clicked()
        else root.option_toggled(row - 1)
    }

    width: 120
    height: 32
    radius: 6
    border.width: 1
    border.color: active ? Theme.accent : Theme.border_strong
    color: area.containsMouse ? Theme.surface_hover : Theme.surface
    activeFocusOnTab: true
    Accessible.role: Accessible.ComboBox
    Accessible.name: label
    Accessible.focusable: true
    Accessible.onPressAction: root.open_popup()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Down && (event.modifiers & Qt.AltModifier)) {
            event.accepted = true
            root.open_popup()
        } else if (Activation.activates(event)) {
            root.open_popup()
        }
    }

    RegularLabel {
        x: 12
        y: (32 - height) / 2
        width: 80
        text: root.text
        color: root.active ? Theme.accent : Theme.text
        Accessible.ignored: true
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
        onPressed: root.forceActiveFocus(Qt.MouseFocusReason)
        onClicked: root.open_popup()
    }

    ControlPopup {
        id: popup
        title: root.label
        objectName: "list"
        // The row under the keyboard: 0 for "Any", i + 1 for the option i.
        property int highlighted: 0
        opener: root
        y: 34
        width: 180
        height: 4 + 28 + 1 + 28 * root.count + 4

        onAboutToShow: highlighted = 0

        // Rows placed by index: a Column would reorder rebuilt delegates.
        contentItem: Item {
            Accessible.role: Accessible.List
            Accessible.name: root.label
            focus: true
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                    event.accepted = true
                    const next = popup.highlighted + (event.key === Qt.Key_Up ? -1 : 1)
                    if (next >= 0 && next <= root.count) popup.highlighted = next
                } else if (Activation.activates(event)) {
                    root.switch_row(popup.highlighted)
                }
            }
            Rectangle {
                id: any_row
                x: 4
                y: 4
                width: 172
                height: 28
                radius: 4
                focus: popup.highlighted === 0
                color: any_area.containsMouse || activeFocus ? Theme.surface_hover : "transparent"
                Accessible.role: Accessible.CheckBox
                Accessible.name: "Any"
                Accessible.focusable: true
                Accessible.checkable: true
                Accessible.checked: !root.active
                Accessible.onPressAction: root.any_clicked()
                Accessible.onToggleAction: root.any_clicked()
                RegularLabel {
                    x: 8
                    y: (28 - height) / 2
                    text: "Any"
                    font.weight: root.active ? 400 : 600
                    Accessible.ignored: true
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
                    // Rebuilt when the host stores a switch: the keyboard stays on its row.
                    focus: popup.highlighted === index + 1
                    onClicked: root.option_toggled(index)
                }
            }
        }
    }

    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 2; radius: root.radius + 2 }
    }
}
