import QtQuick
import QtQuick.Templates as T
import Reelwarden
import "../controls/row_keys.js" as RowKeys

// The Files table: Name, Type, Size, a gap, then one column per destination and cloud destination. The
// current file is highlighted and, when it changes (never when the table is made) to a row out of view,
// brought to a third of the list's height, without scrolling before the first row or past the last; while
// the files change faster than that, the view follows twice a second.
// A destination column is never narrower than a file in progress needs ("Uploading 100%" after its
// spinner): rows that need more than the window's width scroll across, the header with them. The list
// shows its scroll bars while its rows do not fit. Holding the keyboard, its current row has it: Up,
// Down, Page Up, Page Down, Home and End move that row, Left and Right scroll across.
Item {
    id: root
    property var window_state
    readonly property int current_file: window_state ? window_state.current_file_index : -1
    readonly property real view_width: Math.max(width - 48, 50)
    readonly property var rows: window_state ? window_state.file_rows : null
    readonly property int destination_columns: (window_state && window_state.destination_cards ? window_state.destination_cards.count : 0)
                                               + (window_state && window_state.cloud_cards ? window_state.cloud_cards.count : 0)
    readonly property real least_column_width: Math.ceil(Math.max(copying_text.implicitWidth, uploading_text.implicitWidth)) + 48
    readonly property real row_width: Math.max(view_width, 622 + destination_columns * least_column_width)
    readonly property real column_width: destination_columns > 0 ? Math.max(0, (row_width - 622) / destination_columns) : 0
    property alias list: list

    // Measured as the cells draw them.
    RegularLabel { id: copying_text; visible: false; Accessible.ignored: true; text: "Verifying 100%" }
    RegularLabel { id: uploading_text; visible: false; Accessible.ignored: true; text: "Uploading 100%" }

    // The header's title of destination column `i`: locals first, then clouds, as the cells stand.
    function column_title(i: int): string {
        const locals = window_state && window_state.destination_cards ? window_state.destination_cards : null
        const clouds = window_state && window_state.cloud_cards ? window_state.cloud_cards : null
        const local_count = locals ? locals.count : 0
        const card = i < local_count ? locals.get(i) : clouds && i - local_count < clouds.count ? clouds.get(i - local_count) : null
        return card ? card.role + " · " + card.name : ""
    }
    // Brings the current file into view when it has left it, at most twice a second: a run of small files
    // moves on by thousands a second, and rows shown anew for each would flood a screen reader with the
    // events of rows made and gone again before it could read them.
    onCurrent_fileChanged: {
        if (follow_pace.running) {
            follow_pending = true
            return
        }
        follow_current()
        follow_pace.start()
    }
    property bool follow_pending: false
    Timer {
        id: follow_pace
        interval: 500
        onTriggered: {
            if (!root.follow_pending) return
            root.follow_pending = false
            root.follow_current()
            start()
        }
    }
    function follow_current() {
        const i = current_file
        if (i < 0) return
        const t = 36 * i
        const h = list.height
        const v = list.contentY
        const n = rows ? rows.count : 0
        if (t >= v && t + 36 <= v + h) return
        list.contentY = Math.max(0, Math.min(t - h / 3, Math.max(36 * n - h, 0)))
    }

    Item {
        x: 24
        width: root.view_width
        height: 40
        clip: true
        Item {
            id: header
            objectName: "files_header"
            x: -list.contentX
            width: root.row_width
            height: 40
            RegularLabel { objectName: "title_name"; x: 0; width: 380; height: 40; text: "Name"; color: Theme.text_secondary }
            RegularLabel { objectName: "title_type"; x: 380; width: 120; height: 40; text: "Type"; color: Theme.text_secondary }
            RegularLabel {
                objectName: "title_size"; x: 500; width: 90; height: 40; text: "Size"
                horizontalAlignment: Text.AlignRight; color: Theme.text_secondary
            }
            Item { objectName: "title_gap"; x: 590; width: 32; height: 40 }
            Repeater {
                model: root.window_state ? root.window_state.destination_cards : null
                RegularLabel {
                    required property int index
                    required property string name
                    required property string role
                    objectName: "destination_title"
                    x: 622 + index * root.column_width
                    width: root.column_width
                    height: 40
                    text: role + " · " + name
                    color: Theme.text_secondary
                }
            }
            Repeater {
                model: root.window_state ? root.window_state.cloud_cards : null
                RegularLabel {
                    required property int index
                    required property string name
                    required property string role
                    objectName: "cloud_title"
                    x: 622 + (root.window_state.destination_cards.count + index) * root.column_width
                    width: root.column_width
                    height: 40
                    text: role + " · " + name
                    color: Theme.text_secondary
                }
            }
        }
    }
    Rectangle { x: 24; y: 40; width: root.width - 48; height: 1; color: Theme.dark ? "#38383a" : "#d1d1d1" }
    ListView {
        id: list
        objectName: "files_list"
        x: 24
        y: 41
        width: root.view_width
        height: Math.max(root.height - 41, 50)
        contentWidth: root.row_width
        flickableDirection: Flickable.AutoFlickIfNeeded
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.rows
        // Rows that leave the view are kept for those that come: the same objects stay on the
        // accessibility bus, told only what they now show.
        reuseItems: true
        activeFocusOnTab: true
        // The current row takes the keyboard with the list, and is read as it does: the list keeps it in view
        // while the keyboard is elsewhere, so Tab lands on a row that shows.
        keyNavigationEnabled: false
        highlightFollowsCurrentItem: false
        Keys.onPressed: event => RowKeys.move(list, event, 36)
        onContentYChanged: if (!activeFocus) RowKeys.keep_current_in_view(list)
        onHeightChanged: if (!activeFocus) RowKeys.keep_current_in_view(list)
        Accessible.role: Accessible.Table
        Accessible.name: "Files"
        // Only the rows made for the view are on the accessibility bus: a card of tens of thousands of files
        // would otherwise leave as many items there for a screen reader to read and let go of. The table's
        // size tells every file, one row each.
        function accessible_row_count(): int { return root.rows ? root.rows.count : 0 }
        function accessible_column_count(): int { return accessible_row_count() > 0 ? 1 : 0 }
        function accessible_cell_at(row, column) { return column === 0 ? itemAtIndex(row) : null }
        T.ScrollBar.vertical: ScrollBar { objectName: "files_down_bar" }
        T.ScrollBar.horizontal: ScrollBar { objectName: "files_across_bar" }
        delegate: Item {
            id: file_row
            required property int index
            required property string name
            required property string size
            required property var statuses
            required property int kind
            readonly property bool current: ListView.isCurrentItem
            width: root.row_width
            height: 36
            focus: current
            // One item of the list, read as its cells read: name, type, size, then each destination's state
            // after the destination's title.
            Accessible.role: Accessible.ListItem
            Accessible.name: name
            Accessible.description: [type_word.text, size_text.text].concat(status_texts()).join(", ")
            function status_texts() {
                const texts = []
                for (let i = 0; i < status_cells.count; ++i)
                    if (status_cells.itemAt(i)) texts.push(root.column_title(i) + ": " + status_cells.itemAt(i).text)
                return texts
            }
            Rectangle {
                objectName: "file_highlight"
                anchors.fill: parent
                radius: 6
                visible: file_row.index === root.current_file
                color: Theme.accent_soft
            }
            MonoText {
                objectName: "file_name"
                x: 0
                width: 380
                height: 36
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: file_row.name
            }
            Item {
                objectName: "file_type"
                x: 380
                width: 120
                height: 36
                Icon {
                    objectName: "file_type_icon"
                    y: 10
                    source: file_row.kind === MediaType.Photo ? "picture" : file_row.kind === MediaType.Video ? "video" : "waveform"
                    color: Theme.text_secondary
                }
                RegularLabel {
                    id: type_word
                    objectName: "file_type_word"
                    x: 24
                    width: 96
                    height: 36
                    text: file_row.kind === MediaType.Photo ? "Photo" : file_row.kind === MediaType.Video ? "Video" : "Audio"
                }
            }
            MonoText {
                id: size_text
                objectName: "file_size"
                x: 500
                width: 90
                height: 36
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                color: Theme.text_secondary
                text: file_row.size
            }
            Repeater {
                id: status_cells
                model: file_row.statuses
                DestinationStatusCell {
                    required property int index
                    required property var model
                    x: 622 + index * root.column_width
                    width: root.column_width - 8
                    text: model.text
                    progress: model.progress
                    state_code: model.state
                }
            }
        }
    }
    RowFocusRing { list: list }
    // With no row (an empty list) the list itself shows that it has the keyboard.
    Loader {
        active: list.activeFocus && list.currentItem === null
        visible: active
        x: list.x
        y: list.y
        sourceComponent: FocusRing { target: list; radius: 6 }
    }
}
