import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Reelwarden
import "../controls/activation.js" as Activation

// The transport bar of clips and recordings: the position slider over the time display, Start,
// play/pause and Next file, the speed, Loop, the sound switch and the volume. Each control writes its
// property first and then reports; all but the time display and the volume hand the keys back. Each is
// a Tab stop: Space or Enter presses a button, the arrows move a slider.
Rectangle {
    id: root
    function keys_back() {
        root.Window.window.focus_key_scope()
    }
    function toggle_time_display() {
        LoupeWindowState.timecode_display = !LoupeWindowState.timecode_display
        LoupeWindowState.report_timecode_display(LoupeWindowState.timecode_display)
    }
    function toggle_play() {
        LoupeWindowState.play_state_changed()
        root.keys_back()
    }

    // The controls row's cells at their fixed widths, and the bar's 16 on each side.
    readonly property real minimum_width: controls_row.implicitWidth + 32

    implicitHeight: 84
    color: Theme.backdrop

    // The slider and the controls row from the top; the bar's last 20 stay empty.
    ColumnLayout {
        x: 16
        width: root.width - 32
        height: 16 + 8 + 40
        spacing: 8

        PlayerSlider {
            objectName: "position_slider"
            Layout.fillWidth: true
            Layout.preferredHeight: 16
            label: "Position"
            value: LoupeWindowState.position
            onChanged: value => {
                LoupeWindowState.seek_to_fraction(value)
                root.keys_back()
            }
        }

        RowLayout {
            id: controls_row
            objectName: "controls_row"
            Layout.fillWidth: true
            Layout.preferredHeight: 40
            Layout.maximumHeight: 40
            spacing: 12

            Item {
                id: time_display
                objectName: "time_display"
                Layout.preferredWidth: 220
                Layout.fillHeight: true
                Accessible.role: Accessible.Button
                Accessible.name: "Time display"
                Accessible.description: LoupeWindowState.time_text
                Accessible.onPressAction: root.toggle_time_display()
                activeFocusOnTab: true
                Keys.onPressed: event => { if (Activation.activates(event)) root.toggle_time_display() }
                Loader {
                    active: time_display.activeFocus
                    visible: active
                    x: -4
                    y: 6
                    sourceComponent: FocusRing {
                        target: time_display
                        margin: 0
                        radius: 4
                        width: time_text.width + 8
                        height: time_display.height - 12
                    }
                }
                MonoText {
                    id: time_text
                    objectName: "time_text"
                    y: (parent.height - height) / 2
                    text: LoupeWindowState.time_text
                    color: Theme.text_secondary
                    verticalAlignment: Text.AlignVCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.toggle_time_display()
                }
            }
            Item { Layout.fillWidth: true }
            Row {
                objectName: "transport"
                Layout.preferredWidth: 120
                Layout.fillHeight: true
                spacing: 12
                ToolbarIconButton {
                    objectName: "start"
                    y: Math.max(parent.height - 28, 0) / 2
                    width: 28
                    height: 28
                    icon: "skip-start"
                    label: "Start"
                    onClicked: {
                        LoupeWindowState.seek_to_start()
                        root.keys_back()
                    }
                }
                Rectangle {
                    id: play_pause
                    objectName: "play_pause"
                    width: 40
                    height: 40
                    radius: 20
                    color: play_area.containsMouse ? Theme.accent_text : Theme.accent
                    Accessible.role: Accessible.Button
                    Accessible.name: LoupeWindowState.is_playing ? "Pause" : "Play"
                    Accessible.onPressAction: LoupeWindowState.play_state_changed()
                    activeFocusOnTab: true
                    Keys.onPressed: event => { if (Activation.activates(event)) root.toggle_play() }
                    Loader {
                        active: play_pause.activeFocus
                        visible: active
                        sourceComponent: FocusRing { target: play_pause; margin: 3; radius: 23 }
                    }
                    Icon {
                        x: 11
                        y: 11
                        width: 18
                        height: 18
                        source: LoupeWindowState.is_playing ? "pause" : "play"
                        color: Theme.on_accent
                    }
                    MouseArea {
                        id: play_area
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: root.toggle_play()
                    }
                }
                ToolbarIconButton {
                    objectName: "next_file"
                    y: Math.max(parent.height - 28, 0) / 2
                    width: 28
                    height: 28
                    icon: "skip-next"
                    label: "Next file"
                    onClicked: {
                        LoupeWindowState.next_file()
                        root.keys_back()
                    }
                }
            }
            Item { Layout.fillWidth: true }
            Dropdown {
                objectName: "speed"
                label: "Speed"
                Layout.preferredWidth: 80
                Layout.alignment: Qt.AlignVCenter
                model: LoupeWindowState.speed_choices
                current_index: LoupeWindowState.speed_index
                onSelected: index => {
                    LoupeWindowState.speed_index = index
                    LoupeWindowState.speed_changed(index)
                    root.keys_back()
                }
            }
            ToolbarIconButton {
                objectName: "loop"
                toggles: true
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                Layout.alignment: Qt.AlignVCenter
                icon: "loop"
                label: "Loop"
                active: LoupeWindowState.loop_enabled
                onClicked: {
                    LoupeWindowState.loop_enabled = !LoupeWindowState.loop_enabled
                    LoupeWindowState.loop_changed(LoupeWindowState.loop_enabled)
                    root.keys_back()
                }
            }
            ToolbarIconButton {
                objectName: "audio"
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                Layout.alignment: Qt.AlignVCenter
                icon: LoupeWindowState.play_audio ? "speaker" : "speaker-off"
                label: LoupeWindowState.play_audio ? "Mute" : "Play audio"
                onClicked: {
                    LoupeWindowState.play_audio = !LoupeWindowState.play_audio
                    LoupeWindowState.report_play_audio(LoupeWindowState.play_audio)
                    root.keys_back()
                }
            }
            PlayerSlider {
                objectName: "volume"
                Layout.preferredWidth: 110
                Layout.preferredHeight: 16
                Layout.alignment: Qt.AlignVCenter
                label: "Volume"
                step: 0.05
                value: LoupeWindowState.volume
                onChanged: value => {
                    LoupeWindowState.volume = value
                    LoupeWindowState.report_volume(value)
                }
            }
        }
    }
}
