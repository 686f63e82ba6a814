import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Reelwarden
import "../controls/activation.js" as Activation

// The pill in the picture area's top right corner: the zoom in percent between "−" and "+". The first
// click while the picture is fitted switches to the zoom at its level; later clicks step the level.
// The signs are buttons, Tab stops that Space or Enter presses; to assistive technology their press acts
// as the click.
Rectangle {
    id: root
    property int percent

    function step(by: int) {
        const last = LoupeWindowState.zoom_levels.length - 1
        if (LoupeWindowState.zoom_enabled)
            LoupeWindowState.zoom_index = Math.max(0, Math.min(LoupeWindowState.zoom_index + by, last))
        LoupeWindowState.zoom_enabled = true
        LoupeWindowState.zoom_changed()
        root.Window.window.focus_key_scope()
    }

    radius: 14
    color: Theme.overlay

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 0

        Text {
            id: minus
            objectName: "minus"
            Layout.preferredHeight: 28
            activeFocusOnTab: true
            Keys.onPressed: event => { if (Activation.activates(event)) root.step(-1) }
            text: "−"
            color: Theme.on_overlay
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.Button
            Accessible.name: "Zoom out"
            Accessible.onPressAction: root.step(-1)
            MouseArea {
                anchors.fill: parent
                onClicked: root.step(-1)
            }
            Loader {
                active: minus.activeFocus
                visible: active
                sourceComponent: FocusRing { target: minus; margin: 1; radius: 4 }
            }
        }
        Text {
            objectName: "percent"
            Layout.fillWidth: true
            Layout.preferredHeight: 28
            text: root.percent + "%"
            color: Theme.on_overlay
            font.pixelSize: 11
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            id: plus
            objectName: "plus"
            Layout.preferredHeight: 28
            activeFocusOnTab: true
            Keys.onPressed: event => { if (Activation.activates(event)) root.step(1) }
            text: "+"
            color: Theme.on_overlay
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.Button
            Accessible.name: "Zoom in"
            Accessible.onPressAction: root.step(1)
            MouseArea {
                anchors.fill: parent
                onClicked: root.step(1)
            }
            Loader {
                active: plus.activeFocus
                visible: active
                sourceComponent: FocusRing { target: plus; margin: 1; radius: 4 }
            }
        }
    }
}
