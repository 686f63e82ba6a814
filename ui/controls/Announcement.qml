import QtQuick

// Says `text` to a screen reader wherever the keyboard is, once it is set and again on each change: a
// notification, which the desktop's screen readers speak as it shows. It draws nothing.
Item {
    id: root
    property string text

    function show_again() {
        visible = false
        showing.restart()
    }

    width: 1
    height: 1
    // Shown a second after it is made or changed: one made showing is added to the window unannounced,
    // and the change that brings it (a run's end) brings a flurry of events that a screen reader drops
    // whole, this one among them, while it cannot keep up.
    visible: false
    Component.onCompleted: show_again()
    onTextChanged: show_again()
    Accessible.role: Accessible.Notification
    Accessible.name: text

    Timer {
        id: showing
        interval: 1000
        onTriggered: root.visible = root.text !== ""
    }
}
