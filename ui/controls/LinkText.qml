import QtQuick
import Reelwarden
import "activation.js" as Activation

// A text that acts as a link over the whole box the host gives it: a click, or Space or Enter while it
// has the focus, follows it.
Item {
    id: root
    property string text
    signal clicked()

    implicitWidth: Math.ceil(caption.implicitWidth)
    implicitHeight: caption.implicitHeight
    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.activates(event)) root.clicked() }
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.onPressAction: root.clicked()

    RegularLabel {
        id: caption
        width: root.width
        y: (root.height - height) / 2
        text: root.text
        color: area.containsMouse ? Theme.accent_text : Theme.accent
        Accessible.ignored: true
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }

    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 2; radius: 4 }
    }
}
