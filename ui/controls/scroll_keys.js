.pragma library
// The keys of a scrolled view that holds the keyboard, as on the desktop's own lists: Up and Down a
// step, Page Up and Page Down a view's height, Home and End its ends, Left and Right a step across
// when it is wider than its view. Marks the key handled only when it is one of them.
function scroll(view, event, step) {
    const top = view.originY, bottom = view.originY + Math.max(view.contentHeight - view.height, 0)
    const left = view.originX, right = view.originX + Math.max(view.contentWidth - view.width, 0)
    let y = view.contentY, x = view.contentX
    switch (event.key) {
    case Qt.Key_Up: y -= step; break
    case Qt.Key_Down: y += step; break
    case Qt.Key_PageUp: y -= view.height; break
    case Qt.Key_PageDown: y += view.height; break
    case Qt.Key_Home: y = top; break
    case Qt.Key_End: y = bottom; break
    case Qt.Key_Left: x -= step; break
    case Qt.Key_Right: x += step; break
    default:
        event.accepted = false
        return
    }
    event.accepted = true
    view.contentY = Math.max(top, Math.min(y, bottom))
    view.contentX = Math.max(left, Math.min(x, right))
}
