import QtQuick
import QtQuick.Window

// Scrolls `flickable` so that a control below `content` that takes the keyboard shows whole (8 px
// clear of the edge where there is room): a person tabbing through a page larger than its window
// sees where the keys go.
QtObject {
    id: root
    required property Flickable flickable
    required property Item content

    function show(item) {
        const view = root.flickable
        const at = item.mapToItem(view.contentItem, 0, 0)
        view.contentX = along(at.x, item.width, view.contentX, view.width, view.contentWidth)
        view.contentY = along(at.y, item.height, view.contentY, view.height, view.contentHeight)
    }

    // The scroll position along one axis that shows [start, start + size) from `shown` on.
    function along(start, size, shown, room, whole) {
        const last = Math.max(0, whole - room)
        if (start < shown) return Math.max(0, Math.min(last, start - 8))
        if (start + size > shown + room) return Math.max(0, Math.min(last, start + size - room + 8, start - 8))
        return shown
    }

    readonly property Connections follower: Connections {
        target: root.flickable.Window.window
        function onActiveFocusItemChanged() {
            const item = root.flickable.Window.window ? root.flickable.Window.window.activeFocusItem : null
            for (let up = item; up; up = up.parent)
                if (up === root.content) return root.show(item)
        }
    }
}
