import QtQuick
import Reelwarden

// The Log table: Time, Severity, Where and Message, in the order the transfer reported them; a note
// while there is nothing to show.
Item {
    id: root
    property var window_state
    readonly property var rows: window_state ? window_state.log_rows : null
    readonly property bool empty: !rows || rows.count === 0

    Item {
        x: 24
        width: root.width - 48
        height: 40
        RegularLabel { x: 0; width: 120; height: 40; text: "Time"; color: Theme.text_secondary }
        RegularLabel { x: 120; width: 160; height: 40; text: "Severity"; color: Theme.text_secondary }
        RegularLabel { x: 280; width: 160; height: 40; text: "Where"; color: Theme.text_secondary }
        RegularLabel { x: 440; width: Math.max(parent.width - 440, implicitWidth); height: 40; text: "Message"; color: Theme.text_secondary }
    }
    Rectangle { x: 24; y: 40; width: root.width - 48; height: 1; color: Theme.dark ? "#38383a" : "#d1d1d1" }
    Loader {
        objectName: "LogEmptyNote"
        active: root.empty
        visible: active
        x: 24
        y: 41
        width: root.width - 48
        height: 48
        sourceComponent: RegularLabel { text: "Nothing to report."; color: Theme.text_secondary }
    }
    ListView {
        objectName: "log_list"
        x: 24
        y: root.empty ? 89 : 41
        width: Math.max(root.width - 48, 50)
        height: Math.max(root.height - y, 50)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.rows
        delegate: Item {
            id: log_row
            required property var model
            width: ListView.view.width
            height: 36
            MonoText { x: 0; width: 120; height: 36; text: log_row.model.time; verticalAlignment: Text.AlignVCenter }
            StatusIndicator { x: 120; width: 160; height: 36; kind: log_row.model.state; text: log_row.model.severity }
            RegularLabel { x: 280; width: 160; height: 36; text: log_row.model.where }
            RegularLabel {
                x: 440; width: parent.width - 440; height: 36
                text: log_row.model.path === "" ? log_row.model.message : log_row.model.path + " · " + log_row.model.message
            }
        }
    }
}
