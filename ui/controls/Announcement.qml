import QtQuick
import QtQuick.Window
import Reelwarden

// Says `text` to a screen reader wherever the keyboard is, once it is set and again on each change or
// `show_again()`: a notification, which the desktop's screen readers speak as it shows. It draws nothing.
// Said only from a window on screen, and not again when the window shows once more.
Item {
    id: root
    property string text
    // Shown, to the screen reader: while true it has been said.
    property bool said: false
    // Waiting for the bus to calm down, past its second.
    property bool due: false

    function show_again() {
        said = false
        due = false
        settling.restart()
    }
    function say_when_calm(late: bool) {
        if (!due || (!bus.calm && !late)) return
        due = false
        latest.stop()
        said = text !== "" && Window.window !== null && Window.window.visible
    }

    width: 1
    height: 1
    // A second after it is made or changed: one made showing is added to the window unannounced. Then it
    // waits for the screen reader to have read what was sent before it (a run's end, a sheet opening),
    // which it would otherwise skip with this among them; at most ten seconds.
    visible: said
    Component.onCompleted: show_again()
    onTextChanged: show_again()
    Accessible.role: Accessible.Notification
    Accessible.name: text

    BusCalm {
        id: bus
        onCalm_changed: root.say_when_calm(false)
    }
    Timer {
        id: settling
        interval: 1000
        onTriggered: {
            root.due = true
            latest.restart()
            root.say_when_calm(false)
        }
    }
    Timer {
        id: latest
        interval: 10000
        onTriggered: root.say_when_calm(true)
    }
    Connections {
        target: root.Window.window
        function onVisibleChanged() {
            if (root.Window.window.visible) return
            root.said = false
            root.due = false
        }
    }
}
