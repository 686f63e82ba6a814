import QtQuick
import Reelwarden
import "../controls/activation.js" as Activation

// One media kind of the Transfer preview: type, files, the link to its naming template and the
// folder its files resolve to; a divider under every row but the last.
Item {
    id: root
    required property int index
    required property int kind
    required property string label
    required property string files
    required property string template
    required property string destination
    property bool last

    height: last ? 36 : 37

    Icon {
        objectName: "kind_icon"
        y: 10
        source: root.kind === MediaType.Photo ? "picture" : root.kind === MediaType.Video ? "video" : "waveform"
        color: Theme.text
    }
    RegularLabel {
        x: 24
        width: 176
        height: 36
        text: root.label
    }
    MonoText {
        x: 216
        width: 170
        height: 36
        verticalAlignment: Text.AlignVCenter
        text: root.files
    }
    Item {
        id: template_cell
        objectName: "template_cell"
        x: 402
        width: 180
        height: 36
        activeFocusOnTab: true
        Keys.onPressed: event => { if (Activation.activates(event)) IngestWindowState.edit_template(root.kind) }
        Accessible.role: Accessible.Button
        Accessible.name: root.label + " template"
        Accessible.onPressAction: IngestWindowState.edit_template(root.kind)

        RegularLabel {
            id: template_text
            y: (36 - height) / 2
            text: root.template
            color: link_area.containsMouse ? Theme.accent_text : Theme.accent
        }
        Loader {
            active: template_cell.activeFocus
            visible: active
            y: template_text.y
            sourceComponent: FocusRing { target: template_text; margin: 2; radius: 4 }
        }
        MouseArea {
            id: link_area
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: IngestWindowState.edit_template(root.kind)
        }
    }
    MonoText {
        x: 598
        width: Math.max(root.width - 598, 0)
        height: 36
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: root.destination
    }
    Rectangle {
        objectName: "divider"
        visible: !root.last
        y: 36
        width: root.width
        height: 1
        color: Theme.border
    }
}
