import QtQuick
import Reelwarden
import "activation.js" as Activation

// A single choice from a short list of strings. A click on the field, Space, Return or Alt+Down
// while it has the focus, or assistive technology's press opens the list below it, on the current
// choice. In the list Up and Down move, Return or Space takes the choice under the keyboard and
// Escape closes it without a change; a click on a choice takes it. On the closed field Up and Down
// take the choice before or after the current one. A choice taken is reported through `selected`;
// the host stores it in current_index. Assistive technology reads `label` as its name and the choice
// as its value.
Item {
    id: root
    property var model: []
    property int current_index: 0
    property string label              // for assistive technology: what is chosen here; the choice is its value
    readonly property int count: model ? model.length : 0
    readonly property string current_value: current_index >= 0 && current_index < count ? model[current_index] : ""
    readonly property alias popup_open: popup.opened
    readonly property alias highlighted_index: popup.highlighted
    signal selected(int index)

    function open_popup() {
        if (enabled) popup.open()
    }
    function take(index: int) {
        popup.close()
        root.selected(index)
    }
    function step(by: int) {
        const shown = current_index >= 0 && current_index < count
        const next = shown ? current_index + by : (by > 0 ? 0 : -1)
        if (next >= 0 && next < count) root.selected(next)
    }

    implicitWidth: 240
    implicitHeight: 32
    height: 32
    activeFocusOnTab: true
    Accessible.role: Accessible.ComboBox
    Accessible.name: label
    Accessible.focusable: true
    Accessible.onPressAction: root.open_popup()

    Keys.onPressed: event => {
        const alt = (event.modifiers & Qt.AltModifier) !== 0
        if (event.key === Qt.Key_Down && alt) {
            event.accepted = true
            root.open_popup()
        } else if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
            event.accepted = true
            root.step(event.key === Qt.Key_Up ? -1 : 1)
        } else if (Activation.activates(event)) {
            root.open_popup()
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 6
        border.width: 1
        color: root.enabled && area.containsMouse ? Theme.surface_hover : Theme.surface
        border.color: root.enabled ? Theme.border_strong : Theme.border
    }

    RegularLabel {
        id: choice_text
        x: 12
        y: (32 - height) / 2
        width: Math.max(root.width - 40, 0)
        text: root.current_value
        color: root.enabled ? Theme.text : Theme.text_disabled
        Accessible.ignored: true
    }

    Icon {
        x: root.width - 28
        y: 8
        source: "chevron-down"
        color: choice_text.color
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
        // The row under the keyboard (and the pointer); the choice Return takes.
        property int highlighted: -1
        opener: root
        y: 34
        width: root.width
        height: 8 + 28 * root.count

        onAboutToShow: highlighted = root.current_index >= 0 && root.current_index < root.count ? root.current_index : -1
        onClosed: highlighted = -1

        contentItem: Item {
            Accessible.role: Accessible.List
            Accessible.name: root.label
            focus: true
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                    event.accepted = true
                    const by = event.key === Qt.Key_Up ? -1 : 1
                    const next = popup.highlighted < 0 ? (by > 0 ? 0 : root.count - 1) : popup.highlighted + by
                    if (next >= 0 && next < root.count) popup.highlighted = next
                } else if (Activation.activates(event) && popup.highlighted >= 0) {
                    root.take(popup.highlighted)
                }
            }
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
                    highlighted: index === popup.highlighted
                    focus: highlighted
                    onHovered: popup.highlighted = index
                    onChosen: root.take(index)
                }
            }
        }
    }

    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 2; radius: 8 }
    }
}
