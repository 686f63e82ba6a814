import QtQuick
import QtQuick.Templates as T

// The menu of one card area: a fresh one at each opening (it goes when it closes), the one still
// open closed first. A menu opened from a button puts the keyboard on its first entry and gives it
// back to the button when it closes, where a popup that one of its entries opens finds it. A menu that
// would pass the window's right edge opens to the left of the point, as desktop menus do; what still
// does not fit is moved inside the window (CardMenu's margins).
QtObject {
    property var menu: null

    function open(component: Component, parent: Item, x: real, y: real, opener) {
        if (menu) menu.close()
        menu = component.createObject(parent, {disposable: true})
        const past_the_edge = parent.mapToItem(null, x, y).x + menu.width > parent.Window.width
        menu.popup(past_the_edge ? x - menu.width : x, y)
        if (!opener) return
        menu.closed.connect(() => { if (opener.visible && opener.enabled) opener.forceActiveFocus(Qt.OtherFocusReason) })
        for (let i = 0; i < menu.count; ++i) {
            const entry = menu.itemAt(i)
            if (entry instanceof T.MenuItem && entry.visible && entry.enabled) {
                menu.currentIndex = i
                break
            }
        }
    }
}
