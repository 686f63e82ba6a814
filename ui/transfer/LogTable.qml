import QtQuick
import Reelwarden

// The Log table: Time, Severity, Where and Message, in the order the transfer reported them, one LogRow
// each; a note while there is nothing to show.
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
        Accessible.role: Accessible.List
        // Each row is as tall as its message needs; the list scrolls by those heights.
        delegate: LogRow {
            required property var model
            width: ListView.view.width
            path: model.path
            message: model.message
            where: model.where
            state_kind: model.state
            severity: model.severity
            time: model.time
        }
    }
}
