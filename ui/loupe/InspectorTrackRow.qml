import QtQuick
import Reelwarden
import "../controls/activation.js" as Activation

// One track of the mixer: "Show and play", the track's number and name, mute and solo. Nothing here
// changes its own state: the row shows its record, which the controller replaces after each click;
// every click reports the record's `index`, not the row's position. The three switches are Tab stops:
// Space or Enter switches the focused one.
Item {
    id: root
    property QtObject state
    required property string name
    required property int index
    required property bool muted
    required property bool show_and_play
    required property bool solo

    width: 368
    height: 26

    Item {
        objectName: "show_and_play"
        width: 16
        height: 26
        Accessible.role: Accessible.CheckBox
        Accessible.name: "Show and play " + root.name
        Accessible.checkable: true
        Accessible.checked: root.show_and_play
        Accessible.onPressAction: parent_click()
        Accessible.onToggleAction: parent_click()
        activeFocusOnTab: true
        Keys.onPressed: event => { if (Activation.activates(event)) parent_click() }
        function parent_click() { root.state.track_option_changed(root.index, !root.show_and_play) }

        CheckMarkBox {
            id: show_box
            y: 5
            checked: root.show_and_play
            hovered: box_area.containsMouse
        }
        MouseArea {
            id: box_area
            anchors.fill: parent
            hoverEnabled: true
            onClicked: parent.parent_click()
        }
        Loader {
            active: parent.activeFocus
            visible: active
            y: 5
            sourceComponent: FocusRing { target: show_box; margin: 2; radius: 4 }
        }
    }

    SmallLabel {
        objectName: "number"
        x: 24
        width: 18
        height: 26
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideNone
        color: Theme.text_secondary
        text: root.index + 1
    }

    RegularLabel {
        objectName: "name"
        x: 50
        width: root.width - 110
        height: 26
        text: root.name
    }

    TrackToggle {
        objectName: "mute"
        x: root.width - 52
        y: 3
        text: "M"
        accessible_label: "Mute " + root.name
        checked: root.muted
        checked_background: Theme.danger
        checked_text_color: Theme.on_danger
        onClicked: root.state.track_mute_toggled(root.index)
    }

    TrackToggle {
        objectName: "solo"
        x: root.width - 22
        y: 3
        text: "S"
        accessible_label: "Solo " + root.name
        checked: root.solo
        checked_background: Theme.success
        checked_text_color: Theme.on_danger
        onClicked: root.state.track_solo_toggled(root.index)
    }
}
