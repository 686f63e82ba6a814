import QtQuick
import Reelwarden

// One file on one destination: a spinner and a bar while in progress, else the state's icon, then the
// status text. The bar takes half the spare width, at most 120 px.
Item {
    id: root
    property string text
    property real progress
    property int state_code  // a CellState

    readonly property bool running: state_code === CellState.InProgress
    readonly property real text_width: Math.ceil(label.implicitWidth)
    readonly property real spare: width - (16 + 8 + text_width + (running ? 16 : 8))
    readonly property real bar_width: running ? Math.max(0, Math.min(spare / 2, 120)) : 0
    readonly property color tone: running ? Theme.accent
                                  : state_code === CellState.Done ? Theme.success
                                  : state_code === CellState.Failed ? Theme.danger : Theme.text_secondary

    implicitHeight: 36
    height: 36

    function icon_of(state) {
        switch (state) {
        case CellState.Done: return "tick"
        case CellState.Skipped: return "skip"
        case CellState.Failed: return "circled-cross"
        case CellState.NotDone: return "dash"
        default: return "clock"
        }
    }

    Loader {
        objectName: "CellSpinner"
        active: root.running
        visible: active
        width: 16
        height: 16
        y: 10
        sourceComponent: Spinner {}
    }
    Loader {
        objectName: "CellIcon"
        active: !root.running
        visible: active
        width: 16
        height: 16
        y: 10
        sourceComponent: Icon { source: root.icon_of(root.state_code); color: root.tone }
    }
    RegularLabel {
        id: label
        x: 24
        height: 36
        width: root.running ? root.text_width : Math.max(0, Math.min(root.text_width, root.width - 32))
        text: root.text
        color: root.tone
    }
    Loader {
        objectName: "CellBar"
        active: root.running
        visible: active
        x: 24 + root.text_width + 8
        y: 15
        width: root.bar_width
        height: 6
        sourceComponent: ProgressBar { value: root.progress }
    }
}
