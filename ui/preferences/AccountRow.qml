import QtQuick
import QtQuick.Layouts
import Reelwarden
import "../controls/activation.js" as Activation

// One account of the Cloud page's table: name, bucket and path, and the status with a check mark
// while connected. A failed check's message wraps in its column and the row grows with it, so that it
// can be read whole. A click, Space or Enter while it has the focus, and assistive technology's press
// select the row; a double click opens it in the editor.
Rectangle {
    id: root
    required property int index
    required property var model  // the row: title, location, status, state (0 not connected or
                                 // connecting, 1 connected, 2 the last check failed)
    readonly property string title: model.title
    readonly property int status_kind: model.state  // an AccountState
    readonly property bool selected: PreferencesWindowState.selected_account === index
    // The share of the columns is taken of what the paddings and the gaps leave.
    readonly property real cells: Math.max(0, width - 52)
    readonly property bool failed: status_kind === AccountState.CheckFailed

    height: failed ? Math.max(40, status.implicitHeight + 20) : 40
    radius: 6
    color: selected ? Theme.accent_soft : touch.containsMouse ? Theme.surface_hover : "transparent"
    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.activates(event)) PreferencesWindowState.selected_account = root.index }
    Accessible.role: Accessible.ListItem
    Accessible.name: title
    Accessible.selected: selected
    Accessible.onPressAction: PreferencesWindowState.selected_account = root.index

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        spacing: 12
        RegularLabel {
            objectName: "AccountTitle"
            text: root.title
            Layout.fillHeight: true
            Layout.preferredWidth: 0.30 * root.cells
            Layout.maximumWidth: 0.30 * root.cells
        }
        MonoText {
            objectName: "AccountLocation"
            text: root.model.location
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            Layout.fillHeight: true
            Layout.fillWidth: true
        }
        RowLayout {
            spacing: 8
            Layout.fillHeight: true
            Layout.preferredWidth: 0.26 * root.cells
            Layout.maximumWidth: 0.26 * root.cells
            Loader {
                objectName: "AccountCheckMark"
                active: root.status_kind === AccountState.Connected
                visible: active
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
                sourceComponent: Icon { source: "tick"; color: Theme.success }
            }
            RegularLabel {
                id: status
                objectName: "AccountStatus"
                text: root.model.status
                color: root.status_kind === AccountState.Connected ? Theme.success
                     : root.status_kind === AccountState.CheckFailed ? Theme.danger : Theme.text_secondary
                wrapMode: root.failed ? Text.Wrap : Text.NoWrap
                elide: root.failed ? Text.ElideNone : Text.ElideRight
                Layout.fillHeight: true
                Layout.fillWidth: true
            }
        }
    }
    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        onClicked: PreferencesWindowState.selected_account = root.index
        onDoubleClicked: PreferencesWindowState.account_selected(root.index)
    }

    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 0; radius: 6 }
    }
}
