.pragma library
.import "scroll_keys.js" as ScrollKeys
// The keys of a list whose current row holds the keyboard, as on the desktop's own lists: Up and Down a
// row, Page Up and Page Down the row a view's height away, Home and End the first and the last; the list
// scrolls only as far as the row needs to show. Left and Right scroll across a list wider than its view,
// `step` at a time. Marks the key handled only when it is one of them.
function move(list, event, step) {
    if (event.key === Qt.Key_Left || event.key === Qt.Key_Right) return ScrollKeys.scroll(list, event, step)
    const last = list.count - 1
    const at = Math.max(list.currentIndex, 0)
    let row
    switch (event.key) {
    case Qt.Key_Up: row = at - 1; break
    case Qt.Key_Down: row = at + 1; break
    case Qt.Key_PageUp: row = page_away(list, at, -1); break
    case Qt.Key_PageDown: row = page_away(list, at, 1); break
    case Qt.Key_Home: row = 0; break
    case Qt.Key_End: row = last; break
    default:
        event.accepted = false
        return
    }
    event.accepted = true
    if (last < 0) return
    list.currentIndex = Math.max(0, Math.min(row, last))
    list.positionViewAtIndex(list.currentIndex, 4 /* ListView.Contain */)
}

// The row a view's height above (-1) or below (1) the top of row `at`, or the first or the last. The view
// is moved to that place for the question, so that its rows are made, and put back.
function page_away(list, at, direction) {
    const from = list.itemAtIndex(at)
    if (!from) return at + direction
    const place = from.y + direction * list.height
    if (place < list.originY) return 0
    if (place >= list.originY + list.contentHeight) return list.count - 1
    const kept = list.contentY
    list.contentY = Math.min(place, list.originY + Math.max(list.contentHeight - list.height, 0))
    const found = list.indexAt(0, place)
    list.contentY = kept
    return found >= 0 ? found : at + direction
}

// Makes the first row wholly in view the current one, unless the current one is in view: called while the
// keyboard is elsewhere, so that it comes back to a row that shows.
function keep_current_in_view(list) {
    if (list.count === 0) return
    const top = list.contentY, bottom = list.contentY + list.height
    const current = list.currentItem
    if (current && current.y >= top && current.y + current.height <= bottom) return
    let first = list.indexAt(0, top)
    const item = first >= 0 ? list.itemAtIndex(first) : null
    if (item && item.y < top && first + 1 < list.count) first += 1
    if (first >= 0) list.currentIndex = first
}
