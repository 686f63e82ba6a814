import QtQuick
import Reelwarden

// One tool of the About window: name, version in use, licence and, for ExifTool, the way to its
// Preferences page.
Item {
    id: root
    property var tool: ({})
    readonly property bool hint: tool.metadata_hint === true
    signal open_metadata_prefs()

    implicitHeight: Math.max(name.implicitHeight, hint_link.implicitHeight)
    height: implicitHeight

    RegularLabel {
        id: name
        width: 136
        height: root.height
        text: root.tool.name !== undefined ? root.tool.name : ""
    }
    MonoText {
        x: 148
        width: 48
        height: root.height
        verticalAlignment: Text.AlignVCenter
        text: root.tool.version !== undefined ? root.tool.version : ""
    }
    RegularLabel {
        x: 208
        width: root.width - 208 - (root.hint ? hint_link.width + 12 : 0)
        height: root.height
        color: Theme.text_secondary
        text: root.tool.licence !== undefined ? root.tool.licence : ""
    }
    LinkText {
        id: hint_link
        visible: root.hint
        x: root.width - width
        width: implicitWidth
        height: root.height
        text: "Preferences \u203A Metadata"
        onClicked: root.open_metadata_prefs()
    }
}
