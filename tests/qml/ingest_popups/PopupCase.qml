import QtQuick
import QtTest
import Reelwarden
import ReelwardenTest

// A test of one Ingest window popup, made fresh per test over the real window state, inside a key
// scope as the window has it: `escapes` counts the Escape presses that reach the scope, and
// `clicks_beneath` the clicks that reach an item under the popup.
TestCase {
    id: test
    when: windowShown
    visible: true
    width: 1280
    height: 900

    readonly property alias key_scope: scope
    property Component popup_component
    property var popup: null
    property int escapes: 0
    property int clicks_beneath: 0
    // The state's values each time the window called the controller, as "call | values".
    property var seen: []
    property var watched: []

    FocusScope {
        id: scope
        objectName: "key_scope"
        width: test.width
        height: test.height
        focus: true
        Keys.onPressed: event => {
            if (event.key !== Qt.Key_Escape) return
            event.accepted = true
            test.escapes += 1
        }
        MouseArea {
            anchors.fill: parent
            onClicked: test.clicks_beneath += 1
        }
    }

    Connections {
        target: IngestFixture
        function onCalls_changed() {
            const calls = IngestFixture.calls
            if (calls.length === 0) return
            test.seen.push(calls[calls.length - 1] + " | "
                           + test.watched.map(name => name + "=" + IngestWindowState[name]).join(" "))
        }
    }

    function open(window_width, window_height) {
        if (popup) popup.destroy()
        popup = popup_component.createObject(scope, {width: window_width,
                                                     height: window_height === undefined ? 800 : window_height})
        verify(popup !== null)
        waitForRendering(scope)
        return popup
    }
    function part(name) {
        const found = findChild(popup, name)
        verify(found !== null, "no part " + name)
        return found
    }
    function in_window(item) { return item.mapToItem(scope, 0, 0) }

    function init() {
        IngestFixture.reset()
        StylePalette.set_color_scheme(2)
        escapes = 0
        clicks_beneath = 0
        seen = []
    }
    function cleanup() {
        if (popup) popup.destroy()
        popup = null
        wait(0)
    }
}
