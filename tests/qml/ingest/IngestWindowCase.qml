import QtQuick
import QtTest
import Reelwarden
import ReelwardenTest

// A test of the Ingest window: each test function gets a fresh window over a state reset to its
// defaults; `state` writes values, `calls` lists what the window asked of the controller.
TestCase {
    id: test
    when: windowShown

    property var window: null
    property int window_width: 1280

    function state(values) { IngestFixture.set(values) }
    function calls() { return IngestFixture.calls }
    // Searches the visual tree too: a Repeater's delegates are no QObject children of it.
    function item_named(root, name) {
        if (root.objectName === name) return root
        const children = root.children || []
        for (let i = 0; i < children.length; ++i) {
            const found = item_named(children[i], name)
            if (found) return found
        }
        return null
    }
    function part(name) {
        const found = findChild(window, name) || item_named(window.contentItem, name)
        verify(found !== null, "no part " + name)
        return found
    }
    function array(list) {
        const out = []
        for (let i = 0; i < list.length; ++i) out.push(list[i])
        return out
    }
    // The shown entries of a tile popup (a volume menu or the choose-folder menu).
    function popup_entries(popup) { return array(popup.contentItem.children[0].children).filter(entry => entry.visible) }
    function settle() { waitForRendering(window.contentItem) }

    function init() {
        IngestFixture.reset()
        window = Qt.createComponent("qrc:/Reelwarden/ui/ingest/IngestWindow.qml").createObject(null, {visible: true, width: window_width})
        verify(window !== null)
        tryVerify(() => window.active || window.visible)
        settle()
    }
    function cleanup() {
        window.destroy()
        window = null
        wait(0)
    }
}
