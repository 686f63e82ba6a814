import QtQuick
import Reelwarden
import "../controls/activation.js" as Activation

// A tab of the loupe's toolbar or side panel: a 16 px pictogram and a label, bold with an accent bar while
// selected. A Tab stop: Space or Enter chooses it.
Item {
    id: root
    property string icon
    property string label
    property bool selected
    signal clicked()

    readonly property color ink: selected ? Theme.text : Theme.text_secondary
    // A tab wider than its pictogram and label centres them.
    readonly property real content_x: Math.max(0, (width - 24 - Math.ceil(label_width.advanceWidth)) / 2)

    implicitWidth: 16 + 8 + Math.ceil(caption.implicitWidth)
    implicitHeight: Math.max(16, caption.implicitHeight)

    Accessible.role: Accessible.PageTab
    Accessible.name: label
    Accessible.selected: selected
    Accessible.onPressAction: root.clicked()
    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.activates(event)) root.clicked() }

    Icon {
        objectName: "icon"
        x: root.content_x
        y: Math.max(root.height - 16, 0) / 2
        source: root.icon
        color: root.ink
    }

    TextMetrics {
        id: label_width
        font: caption.font
        text: root.label
    }

    RegularLabel {
        id: caption
        x: root.content_x + 24
        width: Math.max(0, root.width - 24 - root.content_x)
        height: root.height
        text: root.label
        color: root.ink
        font.weight: root.selected ? 600 : 400
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.clicked()
    }

    Rectangle {
        objectName: "accent_bar"
        visible: root.selected
        x: 12
        y: root.height - 2
        width: root.width - 24
        height: 2
        color: Theme.accent
    }

    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: -3; radius: 4 }
    }
}
