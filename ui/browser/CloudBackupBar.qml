import QtQuick
import QtQuick.Layouts
import Reelwarden
import "../controls/activation.js" as Activation

// The cloud-backup bar over the right of the contact sheet: destination, status card, the three
// counted tabs, the uploads or a note, and the actions. Everything comes from UploadsPanelState.
Item {
    id: root
    width: 380
    readonly property int state_kind: UploadsPanelState.status_kind  // a Tone

    PopupShadow {
        anchors.fill: panel
        radius: 0
        shadow: Theme.shadow_card
    }
    Rectangle {
        id: panel
        anchors.fill: parent
        color: Theme.surface_muted
        Accessible.role: Accessible.Pane
        Accessible.name: "Cloud backup"

        // Presses and the wheel over any empty part stop here, never reaching the contact sheet.
        MouseArea {
            objectName: "CloudBackupBarCatcher"
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }
        Rectangle {
            width: 1
            height: parent.height
            color: Theme.border
        }
        ColumnLayout {
            x: 16
            y: 16
            width: 348
            height: parent.height - 28
            spacing: 12

            RowLayout {
                spacing: 0
                Layout.fillWidth: true
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    Heading {
                        text: "Cloud backup"
                    }
                    RegularLabel {
                        objectName: "CloudBackupDestination"
                        text: UploadsPanelState.destination_text
                        color: Theme.text_secondary
                        Layout.fillWidth: true
                    }
                }
                Rectangle {
                    id: close_button
                    objectName: "CloudBackupClose"
                    Layout.preferredWidth: 24
                    Layout.preferredHeight: 24
                    Layout.alignment: Qt.AlignTop
                    radius: 4
                    color: close_area.containsMouse ? Theme.surface_hover : "transparent"
                    activeFocusOnTab: true
                    Keys.onPressed: event => { if (Activation.activates(event)) UploadsPanelState.toggle_panel() }
                    Accessible.role: Accessible.Button
                    Accessible.name: "Close"
                    Accessible.onPressAction: UploadsPanelState.toggle_panel()
                    Icon {
                        x: 4
                        y: 4
                        source: "cross"
                        color: Theme.text
                    }
                    MouseArea {
                        id: close_area
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: UploadsPanelState.toggle_panel()
                    }
                    Loader {
                        active: close_button.activeFocus
                        visible: active
                        sourceComponent: FocusRing { target: close_button; margin: 2; radius: 6 }
                    }
                }
            }

            Rectangle {
                objectName: "CloudBackupCard"
                Layout.preferredWidth: 348
                Layout.preferredHeight: card.implicitHeight + 32
                radius: 10
                border.width: 1
                color: Theme.surface_2
                border.color: root.state_kind === Tone.Error ? Theme.danger : root.state_kind === Tone.Warning ? Theme.warning
                            : Theme.border
                ColumnLayout {
                    id: card
                    x: 16
                    y: 16
                    width: 316
                    spacing: 8
                    RowLayout {
                        spacing: 8
                        Layout.fillWidth: true
                        StateGlyph {
                            tone: root.state_kind
                            Layout.preferredWidth: 16
                            Layout.preferredHeight: 16
                        }
                        BoldLabel {
                            objectName: "CloudBackupTitle"
                            text: UploadsPanelState.status_title
                            color: root.state_kind === Tone.Idle ? Theme.text : StateColors.state_color(root.state_kind)
                            Layout.fillWidth: true
                        }
                        RegularLabel {
                            text: UploadsPanelState.status_value_text
                            color: Theme.text_secondary
                        }
                    }
                    RegularLabel {
                        objectName: "CloudBackupDetail"
                        text: UploadsPanelState.status_detail
                        color: Theme.text_secondary
                        wrapMode: Text.WordWrap
                        elide: Text.ElideNone
                        Layout.preferredWidth: 316
                    }
                    Loader {
                        objectName: "CloudBackupProgress"
                        active: UploadsPanelState.show_progress
                        visible: active
                        Layout.preferredWidth: 316
                        Layout.preferredHeight: 14
                        sourceComponent: Item {
                            implicitWidth: 316
                            implicitHeight: 14
                            ProgressBar {
                                y: 4
                                width: 316
                                height: 6
                                value: UploadsPanelState.progress
                                tone: root.state_kind === Tone.Idle ? Tone.Busy : root.state_kind
                            }
                        }
                    }
                    // The progress line and, at its right, the time or files left; when both do not fit on
                    // one line, the second goes under the first: neither is cut.
                    Item {
                        id: stats_row
                        readonly property bool one_line: stats.implicitWidth + 8 + aside.implicitWidth <= width
                        Layout.preferredWidth: 316
                        Layout.preferredHeight: one_line ? Math.max(stats.implicitHeight, aside.implicitHeight)
                                                         : aside.y + aside.implicitHeight
                        RegularLabel {
                            id: stats
                            objectName: "CloudBackupStats"
                            width: Math.min(implicitWidth, stats_row.width)
                            text: UploadsPanelState.stats_text
                        }
                        RegularLabel {
                            id: aside
                            objectName: "CloudBackupStatsAside"
                            x: stats_row.one_line ? stats_row.width - width : 0
                            y: stats_row.one_line ? 0 : stats.implicitHeight + 2
                            width: Math.min(implicitWidth, stats_row.width)
                            text: UploadsPanelState.stats_aside_text
                            color: Theme.text_secondary
                            horizontalAlignment: Text.AlignRight
                        }
                    }
                }
            }

            CounterTabStrip {
                objectName: "CloudBackupTabs"
                Layout.preferredWidth: 348
                Layout.preferredHeight: 32
                titles: UploadsPanelState.counters
                min_tab_width: 60
                current_index: UploadsPanelState.selected_tab
                onPicked: index => {
                    UploadsPanelState.selected_tab = index
                    UploadsPanelState.refresh()
                }
            }

            Item {
                id: area
                Layout.fillWidth: true
                Layout.fillHeight: true
                readonly property bool has_rows: UploadsPanelState.rows !== null && UploadsPanelState.rows.count > 0
                Loader {
                    objectName: "CloudBackupList"
                    anchors.fill: parent
                    active: area.has_rows
                    sourceComponent: UploadsList {}
                }
                Loader {
                    objectName: "CloudBackupNote"
                    active: !area.has_rows
                    anchors.centerIn: parent
                    sourceComponent: RegularLabel {
                        text: UploadsPanelState.empty_list_text
                        color: Theme.text_secondary
                    }
                }
            }

            // The link on a line of its own: beside the three buttons it had no room to be read whole.
            Text {
                id: settings_link
                objectName: "CloudSettingsLink"
                text: "Cloud settings…"
                font.pixelSize: 13
                color: link_area.containsMouse ? Theme.accent_text : Theme.accent
                Layout.preferredWidth: implicitWidth
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: UploadsPanelState.open_cloud_settings()
                activeFocusOnTab: true
                Keys.onPressed: event => { if (Activation.activates(event)) UploadsPanelState.open_cloud_settings() }
                MouseArea {
                    id: link_area
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: UploadsPanelState.open_cloud_settings()
                }
                Loader {
                    active: settings_link.activeFocus
                    visible: active
                    sourceComponent: FocusRing { target: settings_link; margin: 2; radius: 4 }
                }
            }
            RowLayout {
                spacing: 8
                Layout.fillWidth: true
                Item { Layout.fillWidth: true }
                PushButton {
                    objectName: "CancelAllButton"
                    text: "Cancel all"
                    enabled: UploadsPanelState.can_cancel_all
                    onClicked: UploadsPanelState.cancel_all()
                }
                PushButton {
                    objectName: "RetryButton"
                    text: "Retry"
                    enabled: UploadsPanelState.can_retry
                    onClicked: UploadsPanelState.retry_failed()
                }
                Loader {
                    objectName: "ResumeButton"
                    active: UploadsPanelState.paused
                    visible: active
                    sourceComponent: PushButton {
                        text: "Resume"
                        kind: "primary"
                        onClicked: UploadsPanelState.resume()
                    }
                }
                Loader {
                    objectName: "PauseButton"
                    active: !UploadsPanelState.paused
                    visible: active
                    sourceComponent: PushButton {
                        text: "Pause"
                        enabled: UploadsPanelState.can_pause
                        onClicked: UploadsPanelState.pause()
                    }
                }
            }
        }
    }
}
