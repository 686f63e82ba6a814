import QtQuick
import QtQuick.Templates as T
import Reelwarden
import "../controls/row_keys.js" as RowKeys

// The Log table: Time, Severity, Where and Message, in the order the transfer reported them, one LogRow
// each; a note while there is nothing to show. Lines added later never move the list: a person reading
// one keeps it in view. The list shows its scroll bars while its rows do not fit. Holding the keyboard,
// its current row has it, moved by the keys as the Files table's.
Item {
    id: root
    property var window_state
    readonly property var rows: window_state ? window_state.log_rows : null
    readonly property bool empty: !rows || rows.count === 0
    readonly property real view_width: Math.max(width - 48, 50)
    // The message column keeps at least its title's width.
    readonly property real row_width: Math.max(view_width, 440 + Math.ceil(message_title.implicitWidth))

    Item {
        x: 24
        width: root.view_width
        height: 40
        clip: true
        Item {
            x: -list.contentX
            width: root.row_width
            height: 40
            RegularLabel { x: 0; width: 120; height: 40; text: "Time"; color: Theme.text_secondary }
            RegularLabel { x: 120; width: 160; height: 40; text: "Severity"; color: Theme.text_secondary }
            RegularLabel { x: 280; width: 160; height: 40; text: "Where"; color: Theme.text_secondary }
            RegularLabel {
                id: message_title
                objectName: "title_message"
                x: 440
                width: parent.width - 440
                height: 40
                text: "Message"
                color: Theme.text_secondary
            }
        }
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
        id: list
        objectName: "log_list"
        x: 24
        y: root.empty ? 89 : 41
        width: root.view_width
        height: Math.max(root.height - y, 50)
        contentWidth: root.row_width
        flickableDirection: Flickable.AutoFlickIfNeeded
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.rows
        activeFocusOnTab: true
        keyNavigationEnabled: false
        highlightFollowsCurrentItem: false
        Keys.onPressed: event => RowKeys.move(list, event, 40)
        onContentYChanged: if (!activeFocus) RowKeys.keep_current_in_view(list)
        onHeightChanged: if (!activeFocus) RowKeys.keep_current_in_view(list)
        Accessible.role: Accessible.List
        Accessible.name: "Log"
        // Only the rows made for the view are on the accessibility bus: a card of tens of thousands of files
        // would otherwise leave as many items there for a screen reader to read and let go of.
        T.ScrollBar.vertical: ScrollBar { objectName: "log_down_bar" }
        T.ScrollBar.horizontal: ScrollBar { objectName: "log_across_bar" }
        // Each row is as tall as its message needs; the list scrolls by those heights.
        delegate: LogRow {
            required property var model
            width: root.row_width
            path: model.path
            message: model.message
            where: model.where
            state_kind: model.state
            severity: model.severity
            time: model.time
            focus: ListView.isCurrentItem
            // One item of the list, read as its message, then the file, the severity, where and when.
            Accessible.role: Accessible.ListItem
            Accessible.name: message
            Accessible.description: [path, severity, where, time].filter(text => text !== "").join(", ")
        }
    }
    RowFocusRing { list: list }
    // With no row (an empty report) the list itself shows that it has the keyboard.
    Loader {
        active: list.activeFocus && list.currentItem === null
        visible: active
        x: list.x
        y: list.y
        sourceComponent: FocusRing { target: list; radius: 6 }
    }
}
