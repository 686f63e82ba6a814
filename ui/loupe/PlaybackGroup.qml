import QtQuick
import Reelwarden

// The inspector's playback options for a clip or a recording: speed, looping and sound. Each control
// writes its window property first, then raises the window's callback, also for the choice already
// shown.
Column {
    id: root
    property QtObject state
    readonly property var speed_choices: ["½×", "1×", "2×", "4×"]

    width: 376
    leftPadding: 8
    bottomPadding: 8
    spacing: 8

    Row {
        spacing: 12
        height: 32
        RegularLabel {
            width: 80
            height: 32
            text: "Speed"
        }
        Dropdown {
            objectName: "speed"
            label: "Speed"
            width: 110
            model: root.speed_choices
            current_index: root.state ? root.state.speed_index : 1
            onSelected: index => {
                root.state.speed_index = index
                root.state.speed_changed(index)
            }
        }
    }

    CheckBox {
        objectName: "loop"
        width: Math.max(implicitWidth, 368)
        text: "Loop"
        checked: root.state ? root.state.loop_enabled : false
        onToggled: value => {
            root.state.loop_enabled = value
            root.state.loop_changed(value)
        }
    }

    CheckBox {
        objectName: "play_audio"
        width: Math.max(implicitWidth, 368)
        text: "Play audio"
        checked: root.state ? root.state.play_audio : true
        onToggled: value => {
            root.state.play_audio = value
            root.state.report_play_audio(value)
        }
    }
}
