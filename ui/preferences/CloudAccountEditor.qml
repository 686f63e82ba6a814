import QtQuick
import QtQuick.Layouts
import Reelwarden

// The form that adds or changes a cloud account, over the whole Preferences window. The backdrop
// and the card swallow clicks, so nothing behind them reacts. Every field shows and writes the
// window's state; Save asks the controller, which stores the account or names what is wrong. Tab
// stays inside the form.
TabFence {
    id: editor
    readonly property var state: PreferencesWindowState

    // The keys go to the form, never to the page behind it; once the form closes, the control that
    // opened it ("Add…", "Edit…") has them back.
    property Item opener: null
    Component.onCompleted: {
        opener = Window.activeFocusItem
        address.focus_at(editor.state.account_endpoint.length)
    }
    Component.onDestruction: if (opener && opener.visible && opener.enabled) opener.forceActiveFocus(Qt.OtherFocusReason)

    Rectangle {
        objectName: "EditorBackdrop"
        anchors.fill: parent
        color: Theme.scrim_1
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: wheel => wheel.accepted = true
        }
    }

    // A card taller or wider than the window (a large scale on a small screen) scrolls in it.
    Flickable {
        id: scroll
        objectName: "EditorScroll"
        anchors.fill: parent
        contentWidth: Math.max(width, card.width + 16)
        contentHeight: Math.max(height, card.height + 16)
        interactive: contentWidth > width || contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        FocusInView { flickable: scroll; content: card }

        PopupShadow {
            x: card.x
            y: card.y
            width: card.width
            height: card.height
            radius: 10
            shadow: Theme.shadow_card
        }

        Rectangle {
            id: card
            objectName: "EditorCard"
            x: (scroll.contentWidth - width) / 2
            y: (scroll.contentHeight - height) / 2
            width: 640
            height: card_column.implicitHeight
            radius: 10
            color: Theme.surface_2
            border.width: 1
            border.color: Theme.border

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
            }

            ColumnLayout {
                id: card_column
                width: parent.width
                spacing: 0

                ColumnLayout {
                    objectName: "EditorForm"
                    spacing: 8
                    Layout.fillWidth: true
                    Layout.topMargin: 32
                    Layout.bottomMargin: 24
                    Layout.leftMargin: 32
                    Layout.rightMargin: 32

                    RowLayout {
                        spacing: 24
                        Layout.fillWidth: true
                        Layout.minimumHeight: 40
                        Icon {
                            source: "cloud"
                            color: Theme.text
                            Layout.preferredWidth: 40
                            Layout.preferredHeight: 40
                            Layout.alignment: Qt.AlignTop
                        }
                        ColumnLayout {
                            spacing: 0
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignVCenter
                            BoldLabel {
                                objectName: "EditorTitle"
                                text: editor.state.account_title
                                font.pixelSize: 15
                                Layout.fillWidth: true
                            }
                            SmallText {
                                objectName: "EditorSubtitle"
                                text: editor.state.account_subtitle
                                Layout.fillWidth: true
                            }
                        }
                    }
                    Item { Layout.preferredHeight: 12 }
                    PrefsSectionTitle { text: "Address"; Layout.fillWidth: true }
                    TextField {
                        id: address
                        objectName: "AccountEndpoint"
                        label: "Address"
                        text: editor.state.account_endpoint
                        placeholder_text: "https://"
                        monospace: true
                        Layout.fillWidth: true
                        onEdited: text => editor.state.address_edited(text)
                    }
                    RowLayout {
                        spacing: 12
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        ColumnLayout {
                            spacing: 8
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1  // the two columns share the row equally
                            PrefsSectionTitle { text: "Bucket"; Layout.fillWidth: true }
                            TextField {
                                objectName: "AccountBucket"
                                label: "Bucket"
                                text: editor.state.account_bucket
                                placeholder_text: "Bucket name"
                                Layout.fillWidth: true
                                Layout.minimumWidth: 80
                                onEdited: text => editor.state.account_bucket = text
                            }
                        }
                        RegularLabel {
                            text: "/"
                            verticalAlignment: Text.AlignBottom
                            Layout.preferredHeight: 32
                            Layout.alignment: Qt.AlignBottom
                            Layout.bottomMargin: 4
                        }
                        ColumnLayout {
                            spacing: 8
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            PrefsSectionTitle { text: "Path"; Layout.fillWidth: true }
                            TextField {
                                objectName: "AccountPath"
                                label: "Path"
                                text: editor.state.account_path
                                placeholder_text: "Optional path"
                                Layout.fillWidth: true
                                Layout.minimumWidth: 80
                                onEdited: text => editor.state.account_path = text
                            }
                        }
                    }
                    AccountTitle { text: editor.state.key_id_label }
                    TextField {
                        objectName: "AccountKeyId"
                        label: editor.state.key_id_label
                        text: editor.state.account_key_id
                        placeholder_text: editor.state.key_id_label
                        Layout.fillWidth: true
                        onEdited: text => editor.state.account_key_id = text
                    }
                    AccountTitle { text: editor.state.secret_label }
                    TextField {
                        objectName: "AccountSecret"
                        label: editor.state.secret_label
                        text: editor.state.account_secret
                        placeholder_text: editor.state.account_secret_placeholder
                        password: true
                        Layout.fillWidth: true
                        onEdited: text => editor.state.account_secret = text
                    }
                    AccountTitle { text: "Label" }
                    TextField {
                        objectName: "AccountLabel"
                        label: "Label"
                        text: editor.state.account_label
                        placeholder_text: "Optional name"
                        Layout.preferredWidth: 288
                        onEdited: text => editor.state.account_label = text
                    }
                    Loader {
                        objectName: "AccountError"
                        active: editor.state.has_account_error
                        visible: active
                        Layout.fillWidth: true
                        sourceComponent: RegularLabel {
                            text: editor.state.account_error
                            color: Theme.danger
                            wrapMode: Text.WordWrap
                        }
                    }
                }
                Divider { Layout.fillWidth: true; Layout.preferredHeight: 1 }
                RowLayout {
                    spacing: 12
                    Layout.fillWidth: true
                    Layout.margins: 24
                    Layout.leftMargin: 32
                    Layout.rightMargin: 32
                    Icon {
                        source: "info"
                        color: Theme.text_secondary
                        Layout.alignment: Qt.AlignVCenter
                    }
                    SmallText {
                        objectName: "EditorFooterNote"
                        text: editor.state.account_footer_note
                        verticalAlignment: Text.AlignVCenter
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.minimumHeight: 32
                    }
                    PushButton {
                        objectName: "EditorCancel"
                        text: "Cancel"
                        Layout.preferredWidth: 110
                        Layout.alignment: Qt.AlignTop
                        onClicked: editor.state.account_editor_open = false
                    }
                    PushButton {
                        objectName: "EditorSave"
                        text: "Save"
                        kind: "primary"
                        enabled: editor.state.account_save_enabled
                        Layout.preferredWidth: 130
                        Layout.alignment: Qt.AlignTop
                        onClicked: editor.state.account_saved()
                    }
                }
            }
        }
    }
}
