import QtQuick
import QtQuick.Templates as T
import QtQuick.Window
import Reelwarden

// The strip of every item of the loupe list: the Thumbnails and List switches, then the cards in a
// row that scrolls sideways. Cards stand at their record's index (the controller's model may hold only
// the rows near the view); the strip keeps the current card in view and reports the cards it shows. The
// row of cards is one Tab stop, worked by the loupe's own keys (Left and Right, the ratings' digits).
Row {
    id: root
    readonly property bool list_mode: LoupeWindowState.list_mode
    readonly property int item_count: LoupeWindowState.item_count
    readonly property alias view: view
    // The cards under the view; not a number counts as 0.
    readonly property int first_visible: Math.max(whole((view.contentX - 12) / 158), 0)
    readonly property int last_visible: Math.min(item_count - 1, whole((view.width + view.contentX - 12) / 158))
    property var reported: null

    function whole(value: real): int {
        const floored = Math.floor(value)
        return Number.isNaN(floored) ? 0 : floored
    }
    function report_range() {
        if (reported && reported[0] === first_visible && reported[1] === last_visible) return
        reported = [first_visible, last_visible]
        LoupeWindowState.strip_range_changed(first_visible, last_visible)
    }
    // Brings the current card into view, 12 px from the edge it was hidden behind; unclamped.
    function scroll_to_current() {
        const left = LoupeWindowState.current_index * 158 + 12
        if (left < view.contentX) view.contentX = left - 12
        else if (left + 150 > view.width + view.contentX) view.contentX = left + 150 + 12 - view.width
    }
    function keys_back() {
        root.Window.window.focus_key_scope()
    }

    onFirst_visibleChanged: Qt.callLater(report_range)
    onLast_visibleChanged: Qt.callLater(report_range)
    onList_modeChanged: scroll_to_current()
    Component.onCompleted: report_range()

    Connections {
        target: LoupeWindowState
        function onCurrent_index_changed() { root.scroll_to_current() }
        function onScroll_strip_to_current() { root.scroll_to_current() }
    }

    Column {
        objectName: "strip_toolbar"
        width: 44
        height: root.height
        topPadding: 8
        leftPadding: 8
        spacing: 8
        ToolbarIconButton {
            objectName: "thumbnails_mode"
            toggles: true
            width: 28
            height: 28
            icon: "thumbnails"
            label: "Thumbnails"
            active: !root.list_mode
            onClicked: {
                LoupeWindowState.list_mode = false
                root.keys_back()
            }
        }
        ToolbarIconButton {
            objectName: "list_mode"
            toggles: true
            width: 28
            height: 28
            icon: "list"
            label: "List"
            active: root.list_mode
            onClicked: {
                LoupeWindowState.list_mode = true
                root.keys_back()
            }
        }
    }
    Rectangle {
        width: 1
        height: root.height
        color: Theme.border
    }
    Flickable {
        id: view
        objectName: "strip_view"
        width: root.width - 45
        height: root.height
        contentWidth: Math.max(root.item_count * 158 - 8, 0) + 24
        contentHeight: root.list_mode ? 94 : 192
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        T.ScrollBar.horizontal: ScrollBar {}
        Loader {
            parent: view  // over the view, not scrolled with the cards; inside it, as the view clips
            active: cards.activeFocus
            visible: active
            sourceComponent: FocusRing { target: view; margin: -2; radius: 6 }
        }

        // The Tab stop: the current card holds its focus, so that a step to another item is heard as
        // the focus coming to that item's card.
        FocusScope {
            id: cards
            objectName: "strip_cards"
            width: view.contentWidth
            height: view.contentHeight
            activeFocusOnTab: true
            // Told as a table of one row, a column for every item of the loupe list, its card made or not:
            // a screen reader reads a table's size in two calls, where it would fetch every item of a list
            // to count them; the bus carries only the cards made.
            Accessible.role: Accessible.Table
            Accessible.name: "Items"
            function accessible_row_count(): int { return root.item_count > 0 ? 1 : 0 }
            function accessible_column_count(): int { return root.item_count }
            function accessible_cell_at(row, column) {
                if (row !== 0) return null
                for (let at = 0; at < made.count; ++at) {
                    const card = made.itemAt(at)
                    if (card && card.index === column) return card
                }
                return null
            }

            Repeater {
                id: made
                model: LoupeWindowState.strip_items
                LoupeStripCell {
                    compact: root.list_mode
                    current_index: LoupeWindowState.current_index
                    onClicked: {
                        root.keys_back()
                        LoupeWindowState.open_item(index)
                    }
                    onLabel_clicked: LoupeWindowState.cycle_color_label(index)
                    onRating_changed: value => LoupeWindowState.set_item_rating(index, value)
                }
            }
        }
    }
}
