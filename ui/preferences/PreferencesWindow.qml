import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Reelwarden

// The Preferences window: the page bar, the page on view, the footer, and the account editor over
// them. It decides only which page shows and what the footer and Escape call; every value lives in
// PreferencesWindowState, so a page can be made afresh each time it shows. Closing only hides it.
Window {
    id: window
    title: PreferencesWindowState.page_title
    width: 1040
    height: 780
    minimumWidth: 1040
    maximumWidth: 1040
    minimumHeight: 780
    maximumHeight: 780
    visible: false
    color: Theme.window_background

    // The pages in page order.
    readonly property var page_files: ["GeneralPage.qml", "TemplatesPage.qml", "TransfersPage.qml", "CloudPage.qml",
                                       "MetadataPage.qml", "ContactSheetPage.qml", "FilesAndCachePage.qml",
                                       "ColorProfilesPage.qml"]

    // The window opens with the keyboard on its first control, and a control that goes with the
    // keyboard (a page made afresh) hands it back.
    KeyScopeKeeper { scope: scope }

    FocusScope {
        id: scope
        objectName: "PreferencesKeys"
        anchors.fill: parent
        focus: true

        // Keys no control took: Escape closes the account editor first, otherwise cancels.
        Keys.onPressed: event => {
            if (event.text !== "\u001b") return
            event.accepted = true
            if (PreferencesWindowState.account_editor_open)
                PreferencesWindowState.account_editor_open = false
            else
                PreferencesWindowState.cancel()
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Item {
                objectName: "PageBar"
                Layout.fillWidth: true
                Layout.preferredHeight: 80
                Repeater {
                    model: PreferencesWindowState.page_names
                    PrefsPageTab {
                        required property int index
                        required property string modelData
                        objectName: "PageTab" + index
                        x: 154 + 92 * index
                        y: 12
                        label: modelData
                        icon: PreferencesWindowState.page_icons[index] ?? ""
                        selected: PreferencesWindowState.selected_page === index
                        onClicked: PreferencesWindowState.selected_page = index
                    }
                }
            }
            Divider {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
            }
            Rectangle {
                objectName: "PageArea"
                Layout.fillWidth: true
                Layout.preferredHeight: PreferencesWindowState.page_area_height
                color: Theme.surface_2
                Repeater {
                    model: window.page_files.length
                    Loader {
                        required property int index
                        objectName: "Page" + index
                        anchors.fill: parent
                        active: PreferencesWindowState.selected_page === index
                        visible: active
                        source: active ? window.page_files[index] : ""
                    }
                }
            }
            Divider {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
            }
            RowLayout {
                objectName: "Footer"
                Layout.fillWidth: true
                Layout.preferredHeight: 64
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                spacing: 12
                TextButton {
                    objectName: "ResetToDefaults"
                    text: "Reset to defaults"
                    Layout.minimumWidth: implicitWidth
                    onClicked: PreferencesWindowState.reset_to_defaults(PreferencesWindowState.selected_page)
                }
                Item {
                    Layout.fillWidth: true
                }
                PushButton {
                    objectName: "Cancel"
                    text: "Cancel"
                    Layout.preferredWidth: 88
                    onClicked: PreferencesWindowState.cancel()
                }
                PushButton {
                    objectName: "Apply"
                    text: "Apply"
                    enabled: PreferencesWindowState.settings_changed
                    Layout.preferredWidth: 88
                    onClicked: PreferencesWindowState.apply()
                }
                PushButton {
                    objectName: "Ok"
                    text: "OK"
                    kind: "primary"
                    Layout.preferredWidth: 88
                    onClicked: PreferencesWindowState.ok()
                }
            }
        }

        // Over everything else: the cloud-account editor, while it is open.
        Loader {
            objectName: "AccountEditorSlot"
            anchors.fill: parent
            active: PreferencesWindowState.account_editor_open
            visible: active
            source: active ? "CloudAccountEditor.qml" : ""
        }
    }
}
