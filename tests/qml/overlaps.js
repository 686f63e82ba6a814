// Visible siblings that draw over one another anywhere below `root`: one text per pair, naming both and
// their parent. Only what a person reads or works counts: an item that assistive technology sees (an
// accessible role, not ignored), or one holding such items; a track, a fill or a placeholder drawn
// under a control is decoration. A child's drawn area is its own rectangle together with what its
// children draw outside it (unless it clips), so a part squeezed by its layout still counts with all it
// shows. Left out too: a child that fills its parent (a background, a frame) and a line of 1 px or less.
// (Imported without `.pragma library`, so that it sees its importer's QtQuick and its Accessible.)
function overlapping(root) {
    const found = []
    visit(root, found)
    return found
}

function visit(item, found) {
    const children = item.children ? Array.prototype.slice.call(item.children) : []
    const shown = children.filter(child => drawn(child, item))
    for (let i = 0; i < shown.length; ++i) {
        const a = area(shown[i])
        for (let j = i + 1; j < shown.length; ++j) {
            const b = area(shown[j])
            const across = Math.min(a.right, b.right) - Math.max(a.left, b.left)
            const down = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top)
            if (across > 0.5 && down > 0.5)
                found.push(`${name(shown[i])} and ${name(shown[j])} in ${name(item)} by ${Math.round(across)}×${Math.round(down)}`)
        }
    }
    for (const child of children)
        if (child.visible) visit(child, found)
}

function drawn(child, parent) {
    if (!child.visible || child.opacity === 0 || child.width <= 1 || child.height <= 1) return false
    const fills = child.x <= 0.5 && child.y <= 0.5 && child.x + child.width >= parent.width - 0.5
                  && child.y + child.height >= parent.height - 0.5
    return !fills && read(child)
}

function read(item) {
    if (!item.visible) return false
    if (seen(item)) return true
    const children = item.children ? Array.prototype.slice.call(item.children) : []
    return children.some(read)
}

function seen(item) {
    const accessible = item.Accessible
    return accessible !== undefined && accessible !== null && accessible.role !== Accessible.NoRole
           && !accessible.ignored
}

function area(child) {
    let left = child.x, top = child.y, right = child.x + child.width, bottom = child.y + child.height
    const inner = child.childrenRect
    if (!child.clip && inner && inner.width > 0 && inner.height > 0) {
        left = Math.min(left, child.x + inner.x)
        top = Math.min(top, child.y + inner.y)
        right = Math.max(right, child.x + inner.x + inner.width)
        bottom = Math.max(bottom, child.y + inner.y + inner.height)
    }
    return { left: left, top: top, right: right, bottom: bottom }
}

function name(item) {
    if (item.objectName) return `"${item.objectName}"`
    if (item.text !== undefined && String(item.text) !== "") return `${String(item).split("(")[0]} "${item.text}"`
    return String(item).split("(")[0]
}
