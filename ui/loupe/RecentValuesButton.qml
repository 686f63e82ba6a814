import QtQuick
import Reelwarden
import "../controls/activation.js" as Activation

// The 24 px trigger at the end of a field's value editor: it opens the field's recent values below
// itself, one list at a time, while there are values and the field may be edited (else it is
// disabled). A Tab stop: Space, Return or Alt+Down opens the list.
Rectangle {
    id: root
    property var values: []
    property bool available: true
    property string field_label        // the field whose values it offers, for assistive technology
    readonly property int count: values ? values.length || 0 : 0
    readonly property bool usable: available && count > 0
    readonly property FieldPopupList list: popup.item
    signal value_chosen(string value)

    // A list this trigger still shows is closed first: a new one is built from the current values.
    function open_list() {
        if (!usable) return
        popup.active = false
        popup.active = true
        popup.item.open()
    }

    width: 24
    height: 24
    radius: 4
    border.width: 1
    border.color: usable ? Theme.border_strong : Theme.border
    color: usable && touch.containsMouse ? Theme.surface_hover : Theme.surface
    Accessible.role: Accessible.Button
    Accessible.name: field_label !== "" ? "Recent values for " + field_label : "Recent values"
    Accessible.onPressAction: root.open_list()
    enabled: usable
    activeFocusOnTab: true
    Keys.onPressed: event => {
        const opens = event.key === Qt.Key_Down && (event.modifiers & Qt.AltModifier) !== 0
        if (opens) event.accepted = true
        if (Activation.activates(event) || opens) root.open_list()
    }

    Icon {
        x: 6
        y: 6
        width: 12
        height: 12
        source: "chevron-down"
        color: root.usable ? Theme.text : Theme.text_disabled
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        enabled: root.usable
        onClicked: root.open_list()
    }

    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 2; radius: 6 }
    }

    Loader {
        id: popup
        active: false
        sourceComponent: FieldPopupList {
            opener: root
            title: root.Accessible.name
            values: root.values
            onValue_chosen: value => root.value_chosen(value)
        }
    }
}
