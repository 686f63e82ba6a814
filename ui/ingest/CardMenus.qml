import QtQuick

// The menu of one card area: a fresh one at each opening (it goes when it closes), the one still
// open closed first.
QtObject {
    property var menu: null

    function open(component: Component, parent: Item, x: real, y: real) {
        if (menu) menu.close()
        menu = component.createObject(parent, {disposable: true})
        menu.popup(x, y)
    }
}
