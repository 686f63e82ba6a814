import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QtQuick.Window
import Reelwarden

// The Preferences window: the page bar, the page on view, the footer, and the account editor over
// them. It decides only which page shows and what the footer and Escape call; every value lives in
// PreferencesWindowState, so a page can be made afresh each time it shows. Closing only hides it.
// Its size is fixed; on a screen too small for it (a large scale factor) the window opens smaller,
// its footer stays in view and the page bar and the page scroll.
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
    // Each showing puts the keyboard on the tab of the page it opens on (a page asked for by name, as
    // "Preferences › Metadata" asks), once the keeper has done its part.
    onVisibleChanged: if (visible) Qt.callLater(window.focus_page_tab)
    function focus_page_tab() {
        const tab = page_tabs.itemAt(PreferencesWindowState.selected_page)
        if (tab && window.visible) tab.forceActiveFocus(Qt.TabFocusReason)
    }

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

            Flickable {
                id: page_bar
                objectName: "PageBar"
                // The tabs are 88 wide and 4 apart, centred as a group; 12 on each side at the least.
                readonly property real tabs_width: 8 * 88 + 7 * 4
                Layout.fillWidth: true
                Layout.preferredHeight: 80
                contentWidth: Math.max(width, tabs_width + 24)
                contentHeight: height
                interactive: contentWidth > width
                clip: interactive
                boundsBehavior: Flickable.StopAtBounds
                T.ScrollBar.horizontal: ScrollBar {}
                FocusInView { flickable: page_bar; content: page_bar.contentItem }
                Repeater {
                    id: page_tabs
                    model: PreferencesWindowState.page_names
                    PrefsPageTab {
                        required property int index
                        required property string modelData
                        objectName: "PageTab" + index
                        x: (page_bar.contentWidth - page_bar.tabs_width) / 2 + 92 * index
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
                Layout.fillHeight: true
                Layout.preferredHeight: PreferencesWindowState.page_area_height
                color: Theme.surface_2
                // A page is at least as large as it asks (its implicit size; a page that scrolls by
                // itself asks nothing) and scrolls in a smaller area.
                Flickable {
                    id: page_scroll
                    objectName: "PageScroll"
                    readonly property Item page: pages.count > 0 && pages.itemAt(PreferencesWindowState.selected_page)
                                                 ? pages.itemAt(PreferencesWindowState.selected_page).item : null
                    anchors.fill: parent
                    contentWidth: Math.max(width, page ? page.implicitWidth : 0)
                    contentHeight: Math.max(height, page ? page.implicitHeight : 0)
                    interactive: contentWidth > width || contentHeight > height
                    clip: interactive
                    boundsBehavior: Flickable.StopAtBounds
                    onPageChanged: { contentX = 0; contentY = 0 }
                    T.ScrollBar.vertical: ScrollBar {}
                    T.ScrollBar.horizontal: ScrollBar {}
                    FocusInView { flickable: page_scroll; content: page_scroll.contentItem }
                    Repeater {
                        id: pages
                        model: window.page_files.length
                        Loader {
                            required property int index
                            objectName: "Page" + index
                            width: page_scroll.contentWidth
                            height: page_scroll.contentHeight
                            active: PreferencesWindowState.selected_page === index
                            visible: active
                            source: active ? window.page_files[index] : ""
                        }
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
