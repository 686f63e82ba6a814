import QtQuick
import Reelwarden
import "../controls/activation.js" as Activation

// One provider of the Cloud page's list, a vertical tab: a click, Space or Enter while it has the
// focus, and assistive technology's press ask for its accounts. The highlight follows the window's
// selected provider, never a state of the row.
Rectangle {
    id: root
    required property int index
    required property string modelData
    readonly property bool selected: PreferencesWindowState.selected_provider === index

    width: 206
    height: 38.4
    radius: 6
    color: selected ? Theme.accent_soft : touch.containsMouse ? Theme.surface_hover : "transparent"
    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.activates(event)) PreferencesWindowState.provider_selected(root.index) }
    Accessible.role: Accessible.PageTab
    Accessible.name: modelData
    Accessible.selected: selected
    Accessible.onPressAction: PreferencesWindowState.provider_selected(root.index)

    Icon {
        x: 12
        y: 11.2
        source: "cloud"
        color: root.selected ? Theme.accent : Theme.text_secondary
    }
    RegularLabel {
        x: 40
        width: 166
        height: root.height
        text: root.modelData
        font.weight: 600
        Accessible.ignored: true
    }
    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        onClicked: PreferencesWindowState.provider_selected(root.index)
    }

    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 0; radius: 6 }
    }
}
