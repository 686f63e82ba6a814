import QtQuick
import QtQuick.Layouts
import Reelwarden

// General: start-up and mount actions, appearance and notifications on the left; sources,
// destinations and the settings file on the right. Every control shows a window value, writes the
// user's edit into it and then reports the edit.
Item {
    id: page
    readonly property var state: PreferencesWindowState

    function edited() { page.state.setting_edited() }

    // A group of radio buttons, named for assistive technology by its section's title: the two "Do
    // nothing" choices are told apart by their group.
    component ChoiceGroup: ColumnLayout {
        property string title
        spacing: 4
        Layout.fillWidth: true
        Accessible.role: Accessible.Grouping
        Accessible.name: title
    }

    // The size its columns are laid out for: a smaller window scrolls the page.
    implicitWidth: 1040
    implicitHeight: 24 + Math.max(left.implicitHeight, right.implicitHeight) + 32

    PageColumn {
        id: left
        objectName: "GeneralLeft"
        z: 1  // a caption longer than the column stays readable over the right one
        x: 32
        y: 24
        width: 472
        height: page.height - 56

        PrefsSectionTitle { id: startup_title; text: "On startup"; Layout.fillWidth: true }
        ChoiceGroup {
            title: startup_title.text
            Repeater {
                model: ["Do nothing", "Show Open contact sheet dialog", "Show Ingest window",
                        "Restore contact sheets from last session"]
                RadioButton {
                    required property int index
                    required property string modelData
                    objectName: "Startup" + index
                    text: modelData
                    checked: page.state.startup_action === index
                    Layout.minimumWidth: 472
                    onClicked: { page.state.startup_action = index; page.edited() }
                }
            }
        }
        SectionDivider {}
        PrefsSectionTitle { id: mount_title; text: "When a camera card is mounted"; Layout.fillWidth: true }
        ChoiceGroup {
            title: mount_title.text
            Repeater {
                model: ["Do nothing", "Show Ingest window with the card as source"]
                RadioButton {
                    required property int index
                    required property string modelData
                    objectName: "Mount" + index
                    text: modelData
                    checked: page.state.mount_action === index
                    Layout.minimumWidth: 472
                    onClicked: { page.state.mount_action = index; page.edited() }
                }
            }
        }
        SectionDivider {}
        PrefsSectionTitle { text: "Appearance"; Layout.fillWidth: true }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 32
            SegmentedControl {
                objectName: "Appearance"
                caption: "Appearance"
                width: Math.max(Math.min(implicitWidth, 472), 0)
                model: ["System", "Light", "Dark"]
                current_index: page.state.appearance
                onSelection_changed: index => { page.state.appearance = index; page.edited() }
            }
        }
        SectionDivider {}
        PrefsSectionTitle { text: "Notifications"; Layout.fillWidth: true }
        CheckBox {
            objectName: "NotifyFinished"
            text: "Show a notification when a transfer finishes"
            checked: page.state.notify_finished
            Layout.minimumWidth: 472
            onToggled: value => { page.state.notify_finished = value; page.edited() }
        }
        CheckBox {
            objectName: "NotifyAutoHide"
            text: "Hide notifications after a short delay"
            checked: page.state.notify_auto_hide
            enabled: page.state.notify_finished
            Layout.minimumWidth: 472
            onToggled: value => { page.state.notify_auto_hide = value; page.edited() }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 12
            PushButton {
                objectName: "ResetAlerts"
                text: "Reset suppressed alerts"
                enabled: page.state.has_suppressed_alerts
                Layout.preferredWidth: min_width
                onClicked: page.state.reset_alerts()
            }
            SmallText {
                objectName: "ResetAlertsNote"
                text: page.state.has_suppressed_alerts ? "Shows alerts turned off with \"Don't show again\"."
                                                       : "No alerts are turned off."
                verticalAlignment: Text.AlignVCenter
                Layout.fillWidth: true
            }
        }
    }

    PageColumn {
        id: right
        objectName: "GeneralRight"
        x: 536
        y: 24
        width: page.width - 536 - 32
        height: page.height - 56

        PrefsSectionTitle { text: "Sources"; Layout.fillWidth: true }
        CheckBox {
            objectName: "AutoSource"
            text: "Auto-set a volume as source when its name matches…"
            checked: page.state.auto_source
            Layout.minimumWidth: 472
            onToggled: value => { page.state.auto_source = value; page.edited() }
        }
        TextField {
            objectName: "SourceNames"
            label: "Auto-set a volume as source when its name matches…"
            text: page.state.source_names
            placeholder_text: "EOS_DIGITAL;UNTITLED"
            monospace: true
            enabled: page.state.auto_source
            Layout.fillWidth: true
            Layout.minimumWidth: 80
            Layout.preferredHeight: 32
            onEdited: text => { page.state.source_names = text; page.edited() }
        }
        PrefsNote {
            text: "Separate names with semicolons. * matches any text."
            enabled: page.state.auto_source
            Layout.fillWidth: true
        }
        Item { Layout.preferredHeight: 12 }
        CheckBox {
            objectName: "UnmountAfter"
            text: "Eject sources after verification succeeds"
            checked: page.state.unmount_after
            Layout.minimumWidth: 472
            onToggled: value => { page.state.unmount_after = value; page.edited() }
        }
        PrefsNote {
            text: "Never before every checksum matches. The default for Transfer options."
            Layout.preferredWidth: 448
            Layout.leftMargin: 24
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 12
            spacing: 12
            BodyText {
                text: "Double-click a volume opens:"
                Layout.alignment: Qt.AlignVCenter
            }
            Dropdown {
                objectName: "VolumeDoubleClick"
                label: "Double-click a volume opens"
                model: [DesktopWords.file_manager, "Contact sheet", "Use as source"]
                current_index: page.state.volume_double_click
                Layout.preferredWidth: 200
                Layout.preferredHeight: 32
                onSelected: index => { page.state.volume_double_click = index; page.edited() }
            }
        }
        SectionDivider {}
        PrefsSectionTitle { text: "Destinations"; Layout.fillWidth: true }
        CheckBox {
            objectName: "RememberDests"
            text: "Remember previously used destinations"
            checked: page.state.remember_dests
            Layout.minimumWidth: 472
            onToggled: value => { page.state.remember_dests = value; page.edited() }
        }
        PrefsNote {
            text: "Recent folders appear in each destination's menu."
            Layout.preferredWidth: 448
            Layout.leftMargin: 24
        }
        SectionDivider {}
        PrefsSectionTitle { text: "Settings file"; Layout.fillWidth: true }
        RowLayout {
            spacing: 12
            PushButton {
                objectName: "ExportSettings"
                text: "Export…"
                Layout.preferredWidth: Math.max(110, min_width)
                onClicked: page.state.export_settings()
            }
            PushButton {
                objectName: "ImportSettings"
                text: "Import…"
                Layout.preferredWidth: Math.max(110, min_width)
                onClicked: page.state.import_settings()
            }
        }
        PrefsNote {
            text: "Back up or restore every setting as one JSON file."
            Layout.fillWidth: true
        }
    }
}
