import QtQuick
import Reelwarden

// One line of the transfer report: time, severity, where, then the message column, the file's path in
// monospace (only when the line is about a file, cut at the column's edge) above the message, which wraps
// and is never shortened. The row is as tall as its tallest cell plus 12 above, 12 below and the 1 px
// separator, so a long reason is read whole.
Item {
    id: root
    property string path
    property string message
    property string where
    property int state_kind: Tone.Busy
    property string severity
    property string time

    readonly property real message_width: Math.max(width - 440, 0)
    readonly property real content_height: Math.max(time_text.implicitHeight, severity_indicator.implicitHeight,
                                                     where_text.implicitHeight, message_column.implicitHeight)

    implicitHeight: content_height + 25
    height: implicitHeight

    MonoText {
        id: time_text
        objectName: "log_time"
        x: 0
        y: 12
        width: 120
        height: root.content_height
        text: root.time
        color: Theme.text_secondary
    }
    StatusIndicator {
        id: severity_indicator
        objectName: "log_severity"
        x: 120
        y: 12
        width: 160
        height: root.content_height
        kind: root.state_kind
        text: root.severity
    }
    RegularLabel {
        id: where_text
        objectName: "log_where"
        x: 280
        y: 12
        width: 160
        height: root.content_height
        verticalAlignment: Text.AlignTop
        text: root.where
    }
    Column {
        id: message_column
        objectName: "log_message_column"
        x: 440
        y: 12
        width: root.message_width
        spacing: 4
        Loader {
            objectName: "LogRowPath"
            active: root.path !== ""
            visible: active
            width: parent.width
            sourceComponent: MonoText { objectName: "log_path"; text: root.path }
        }
        RegularLabel {
            objectName: "log_message"
            width: parent.width
            text: root.message
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
            clip: true
        }
    }
    Rectangle {
        objectName: "log_separator"
        y: root.height - 1
        width: root.width
        height: 1
        color: Theme.border
    }
}
