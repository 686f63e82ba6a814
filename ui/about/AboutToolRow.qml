import QtQuick
import Reelwarden

// One tool of the About window: its name and the version in use on the first line (with, for ExifTool,
// the way to its Preferences page at the end), its licence and where this run found it on the second.
// Nothing is cut: the name and the version take the room they need, the second line wraps.
Item {
    id: root
    property var tool: ({})
    readonly property bool hint: tool.metadata_hint === true
    readonly property string place: tool.place !== undefined ? tool.place : ""
    signal open_metadata_prefs()

    readonly property real first_line_height: Math.max(name.implicitHeight, version.implicitHeight,
                                                       root.hint ? hint_link.implicitHeight : 0)
    implicitHeight: details.y + details.implicitHeight
    height: implicitHeight

    RegularLabel {
        id: name
        objectName: "tool_name"
        width: implicitWidth
        height: root.first_line_height
        text: root.tool.name !== undefined ? root.tool.name : ""
    }
    MonoText {
        id: version
        objectName: "tool_version"
        x: name.width + 8
        width: implicitWidth
        height: root.first_line_height
        verticalAlignment: Text.AlignVCenter
        text: root.tool.version !== undefined ? root.tool.version : ""
    }
    RegularLabel {
        id: details
        objectName: "tool_details"
        y: root.first_line_height + 2
        width: root.width
        wrapMode: Text.Wrap
        elide: Text.ElideNone
        verticalAlignment: Text.AlignTop
        color: Theme.text_secondary
        text: (root.tool.licence !== undefined ? root.tool.licence : "") + (root.place !== "" ? " \u00B7 " + root.place : "")
    }
    LinkText {
        id: hint_link
        visible: root.hint
        x: root.width - width
        width: implicitWidth
        height: root.first_line_height
        text: "Preferences \u203A Metadata"
        onClicked: root.open_metadata_prefs()
    }
}
