import QtQuick
import Reelwarden
import "activation.js" as Activation

// The chip that says what the cloud backup does, from the notice of UploadsPanelState; a click asks
// the uploads panel code to show or hide the cloud-backup bar, as Space or Enter does while it has the focus.
Rectangle {
    id: root
    readonly property int kind: UploadsPanelState.notice_state  // a Tone
    readonly property color icon_color: StateColors.state_color(kind)

    implicitWidth: 12 + 16 + 8 + Math.ceil(title.implicitWidth) + 8 + 16 + 8 + Math.ceil(detail.implicitWidth) + 16
    implicitHeight: 32
    height: 32
    radius: 16
    border.width: 1
    border.color: kind !== Tone.Busy ? icon_color : Theme.border_strong
    color: area.containsMouse ? Theme.surface_hover : Theme.surface
    Accessible.role: Accessible.Button
    Accessible.name: UploadsPanelState.notice_title + " " + UploadsPanelState.notice_detail
    Accessible.onPressAction: UploadsPanelState.toggle_panel()
    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.activates(event)) UploadsPanelState.toggle_panel() }

    Spinner {
        x: 12
        y: 8
        visible: root.kind === Tone.Busy
    }
    Icon {
        x: 12
        y: 8
        visible: root.kind !== Tone.Busy
        source: "cloud"
        color: root.icon_color
    }

    // Title and detail share what is left after the icon, the gap and the paddings; both elide.
    readonly property real text_room: Math.max(width - 52 - 16 - 16, 0)
    readonly property real title_width: Math.ceil(Math.min(title.implicitWidth,
        Math.max(text_room - detail.implicitWidth, text_room * title.implicitWidth
                 / Math.max(title.implicitWidth + detail.implicitWidth, 1))))
    BoldLabel {
        id: title
        x: 36
        width: root.title_width
        height: 32
        text: UploadsPanelState.notice_title
    }
    RegularLabel {
        id: detail
        x: 36 + root.title_width + 8 + 16 + 8
        width: Math.max(root.text_room - root.title_width, 0)
        height: 32
        text: UploadsPanelState.notice_detail
        color: Theme.text_secondary
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: UploadsPanelState.toggle_panel()
    }

    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 2; radius: 18 }
    }
}
