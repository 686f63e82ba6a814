import QtQuick
import QtQuick.Templates as T

// The menu of one card area: a fresh one at each opening (it goes when it closes), the one still
// open closed first. A menu opened from a button puts the keyboard on its first entry and gives it
// back to the button when it closes, where a popup that one of its entries opens finds it.
QtObject {
    property var menu: null

    function open(component: Component, parent: Item, x: real, y: real, opener) {
        if (menu) menu.close()
        menu = component.createObject(parent, {disposable: true})
        menu.popup(x, y)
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
