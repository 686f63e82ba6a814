import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Reelwarden

// Cloud: the providers on the left; the chosen provider's accounts with their buttons, and the
// upload option, on the right. The accounts live in the window's state; the page only lays them
// out and hands the buttons' requests on with the selected row.
Item {
    id: page
    readonly property var state: PreferencesWindowState

    // The size its columns are laid out for: a smaller window scrolls the page.
    implicitWidth: 1040
    implicitHeight: Math.max(providers.y + providers.implicitHeight, 24 + content.implicitHeight) + 32

    Item {
        objectName: "ProviderColumn"
        width: 230
        height: page.height
        RegularLabel {
            id: providers_heading
            x: 12
            y: 24
            width: 206
            height: implicitHeight + 8
            text: "Providers"
            color: Theme.text_secondary
        }
        Column {
            id: providers
            x: 12
            y: providers_heading.y + providers_heading.height + 4
            spacing: 4
            Repeater {
                model: page.state.provider_names
                ProviderRow {}
            }
        }
    }

    Divider {
        x: 230
        width: 1
        height: page.height
    }

    ColumnLayout {
        id: content
        objectName: "CloudContent"
        x: 231 + 32
        y: 24
        width: page.width - 231 - 64
        spacing: 8

        BoldLabel {
            objectName: "ProviderTitle"
            text: page.state.account_title
            font.pixelSize: 15
            Layout.fillWidth: true
        }
        SmallText {
            text: "Upload a copy to a bucket after the local transfer."
            Layout.fillWidth: true
        }
        Item { Layout.preferredHeight: 16 }
        PrefsSectionTitle { text: "Accounts"; Layout.fillWidth: true }
        Rectangle {
            objectName: "AccountsTable"
            Layout.fillWidth: true
            Layout.preferredHeight: 200
            radius: 10
            color: Theme.surface_3
            border.width: 1
            border.color: Theme.border

            Item {
                id: header
                width: parent.width
                height: heading_label.implicitHeight + 24
                readonly property real cells: Math.max(0, width - 52)
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 12
                    anchors.topMargin: 12
                    anchors.bottomMargin: 12
                    spacing: 12
                    RegularLabel {
                        id: heading_label
                        text: "Label"
                        color: Theme.text_secondary
                        Layout.preferredWidth: 0.30 * header.cells
                    }
                    RegularLabel {
                        text: "Bucket / path"
                        color: Theme.text_secondary
                        Layout.fillWidth: true
                    }
                    RegularLabel {
                        text: "Status"
                        color: Theme.text_secondary
                        Layout.preferredWidth: 0.26 * header.cells
                    }
                }
            }
            Divider {
                y: header.height
                width: parent.width
                height: 1
            }
            // Inside the frame's border, so the rows never draw over it; it scrolls when the rows
            // are taller than the frame.
            ListView {
                id: accounts
                objectName: "AccountList"
                x: 1
                y: header.height + 1
                width: parent.width - 2
                height: parent.height - y - 1
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: page.state.account_rows
                delegate: AccountRow { width: accounts.width }
                T.ScrollBar.vertical: ScrollBar {}
            }
            Loader {
                objectName: "NoAccountsNote"
                active: page.state.account_rows.count === 0
                visible: active
                y: header.height + 1
                width: parent.width
                height: 120
                sourceComponent: RegularLabel {
                    text: "No accounts yet. Add… connects a bucket."
                    color: Theme.text_secondary
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
        RowLayout {
            Layout.preferredHeight: 40
            spacing: 12
            PushButton {
                objectName: "AddAccount"
                text: "Add…"
                Layout.preferredWidth: Math.max(110, min_width)
                onClicked: page.state.add_account()
            }
            PushButton {
                objectName: "EditAccount"
                text: "Edit…"
                enabled: page.state.has_selection
                Layout.preferredWidth: Math.max(110, min_width)
                onClicked: page.state.account_selected(page.state.selected_account)
            }
            PushButton {
                objectName: "ConnectAccount"
                text: page.state.selected_connected ? "Disconnect" : "Connect"
                enabled: page.state.has_selection && !page.state.selected_checking
                Layout.preferredWidth: Math.max(130, min_width)
                onClicked: page.state.selected_connected ? page.state.account_row_action(page.state.selected_account)
                                                         : page.state.connect_account(page.state.selected_account)
            }
            TextButton {
                objectName: "RemoveAccount"
                text: "Remove"
                enabled: page.state.has_selection
                onClicked: page.state.remove_account(page.state.selected_account)
            }
        }
        Item { Layout.preferredHeight: 12 }
        Divider { Layout.fillWidth: true; Layout.preferredHeight: 1 }
        Item { Layout.preferredHeight: 12 }
        PrefsSectionTitle { text: "Uploads"; Layout.fillWidth: true }
        CheckBox {
            objectName: "IncludeXmp"
            text: "Include XMP sidecars"
            checked: page.state.include_xmp
            Layout.fillWidth: true
            Layout.minimumWidth: implicitWidth
            onToggled: value => { page.state.include_xmp = value; page.state.setting_edited() }
        }
        SmallText {
            text: "Connected accounts appear as cloud drives under the Ingest window's Volumes: drop one on Backup. Uploads run in the background after the local copy is verified, and each is checked against its XXH64 checksum before it is marked complete. A disconnected account's uploads wait."
            Layout.fillWidth: true
        }
        Item { Layout.preferredHeight: 12 }
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Icon {
                source: "info"
                color: Theme.text_secondary
                Layout.alignment: Qt.AlignTop
            }
            SmallText {
                objectName: "KeyStoreSentence"
                text: page.state.key_store_sentence
                Layout.fillWidth: true
            }
        }
    }
}
