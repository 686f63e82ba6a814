import QtQuick
import QtQuick.Layouts
import Reelwarden

// One track of the audio view: its number, name, detail and the M and S switches on the left, its
// envelope on the right, dimmed while the track is not heard.
RowLayout {
    id: root
    required property string name
    required property string detail
    required property string waveform_commands
    required property int index
    required property bool audible
    required property bool muted
    required property bool solo

    spacing: 8

    Rectangle {
        objectName: "card"
        Layout.preferredWidth: 160
        Layout.fillHeight: true
        Layout.minimumHeight: labels.implicitHeight + 24
        radius: 6
        border.width: 1
        border.color: Theme.border
        color: Theme.surface_3

        ColumnLayout {
            id: labels
            x: 12
            y: 12
            width: 136
            spacing: 2
            RowLayout {
                Layout.preferredWidth: 136
                spacing: 8
                SmallLabel {
                    text: String(root.index + 1)
                    color: Theme.text_secondary
                    elide: Text.ElideNone
                }
                RegularLabel {
                    Layout.fillWidth: true
                    text: root.name
                    font.weight: 600
                }
            }
            SmallLabel {
                objectName: "detail"
                Layout.preferredWidth: 136
                horizontalAlignment: Text.AlignLeft
                text: root.detail
                color: Theme.text_secondary
            }
            Item {
                Layout.preferredWidth: 136
                Layout.preferredHeight: 28
                Row {
                    y: 8
                    spacing: 4
                    TrackToggle {
                        objectName: "mute"
                        text: "M"
                        accessible_label: "Mute " + root.name
                        checked: root.muted
                        checked_background: Theme.danger
                        checked_text_color: Theme.on_danger
                        onClicked: LoupeWindowState.track_mute_toggled(root.index)
                    }
                    TrackToggle {
                        objectName: "solo"
                        text: "S"
                        accessible_label: "Solo " + root.name
                        checked: root.solo
                        checked_background: Theme.success
                        checked_text_color: Theme.on_danger
                        onClicked: LoupeWindowState.track_solo_toggled(root.index)
                    }
                }
            }
        }
    }

    Rectangle {
        id: lane
        Layout.fillWidth: true
        Layout.fillHeight: true
        radius: 6
        border.width: 1
        border.color: Theme.border
        color: "transparent"

        Rectangle {
            x: 8
            y: (lane.height - 1) / 2
            width: lane.width - 16
            height: 1
            color: Theme.hover_overlay
        }
        PathItem {
            objectName: "waveform"
            x: 8
            y: 4
            width: lane.width - 16
            height: lane.height - 8
            opacity: root.audible ? 1.0 : 0.3
            commands: root.waveform_commands
            view_width: LoupeWindowState.waveform_path_width
            view_height: 100
            fill_color: Theme.placeholder
            antialiasing: true
        }
    }
}
