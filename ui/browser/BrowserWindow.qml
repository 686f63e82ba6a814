import QtQuick
import QtQuick.Templates as T
import QtQuick.Window
import Reelwarden

// The main browser window: the menus, the favourites side bar, one tab per open folder over the
// contact sheet (or the "No project open" note), the notice banner and the status row. What it
// shows comes from BrowserWindowState and the window's other globals; what the user asks goes back
// through them. Start-up shows it.
T.ApplicationWindow {
    id: window
    readonly property bool has_tab: BrowserWindowState.active_tab >= 0
    readonly property alias main_column: main_column

    title: "Reelwarden"
    minimumWidth: 800
    minimumHeight: 500
    width: 1520
    height: 900
    visible: false
    color: Theme.window_background
    font.pixelSize: 13

    // The title bar's close takes the Quit path, so pending edits are committed before the loop ends.
    onClosing: close => {
        close.accepted = false
        BrowserWindowState.quit()
    }

    function choose_filter(mode: int) {
        BrowserState.filter_mode = mode
        BrowserState.filter_all_checked = mode === 0
        BrowserState.filter_selected_checked = mode === 1
        BrowserState.filter_unselected_checked = mode === 2
        BrowserState.filter_changed()
    }

    // F10 or Alt on its own opens the first menu with its first entry under the keyboard, or closes
    // the menu that is open; from there the keys move through the menus as in any open menu.
    function open_menu(): T.Menu {
        for (let i = 0; i < menu_bar.count; ++i)
            if (menu_bar.menuAt(i).visible) return menu_bar.menuAt(i)
        return null
    }
    function toggle_menu_bar(was_open: bool) {
        const menu = open_menu()
        if (menu) menu.close()
        else if (!was_open) menu_bar.open_from_keyboard(0)
    }
    AltTap {
        // An open menu closes itself as Alt goes down; the tap then leaves the menus closed.
        property bool menu_was_open
        onArmed: menu_was_open = window.open_menu() !== null
        onTapped: window.toggle_menu_bar(menu_was_open)
    }
    Shortcut { sequence: "F10"; onActivated: window.toggle_menu_bar(false) }

    // The next or the previous folder tab, round from the last to the first, from anywhere in the
    // window, as the desktop's tabbed windows do.
    function step_tab(by: int) {
        const count = BrowserWindowState.tabs.count
        if (count < 2 || BrowserWindowState.active_tab < 0) return
        BrowserWindowState.select_tab(((BrowserWindowState.active_tab + by) % count + count) % count)
    }
    Shortcut { sequences: ["Ctrl+PgDown", "Ctrl+Tab"]; onActivated: window.step_tab(1) }
    Shortcut { sequences: ["Ctrl+PgUp", "Ctrl+Shift+Tab", "Ctrl+Shift+Backtab"]; onActivated: window.step_tab(-1) }

    // Active with or without a folder, whether or not a menu is open.
    Shortcut { sequence: "Ctrl+I"; onActivated: BrowserWindowState.ingest() }
    Shortcut { sequence: "Ctrl+O"; onActivated: BrowserWindowState.open_folder() }
    Shortcut { sequence: "Ctrl+,"; onActivated: BrowserWindowState.open_preferences(-1) }

    menuBar: MenuBarRow {
        id: menu_bar
        WindowMenu {
            objectName: "file_menu"
            title: "File"
            MenuEntry { text: "Ingest…"; shortcut_text: "Ctrl+I"; onTriggered: BrowserWindowState.ingest() }
            MenuEntry { text: "Open Folder…"; shortcut_text: "Ctrl+O"; onTriggered: BrowserWindowState.open_folder() }
            MenuLine {}
            MenuEntry {
                text: "Close Tab"
                enabled: window.has_tab
                onTriggered: BrowserWindowState.close_tab(BrowserWindowState.active_tab)
            }
            MenuLine {}
            MenuEntry { text: "Quit"; onTriggered: BrowserWindowState.quit() }
        }
        WindowMenu {
            title: "Edit"
            MenuEntry { text: "Select All"; enabled: window.has_tab; onTriggered: BrowserWindowState.select_all(true) }
            MenuEntry { text: "Deselect All"; enabled: window.has_tab; onTriggered: BrowserWindowState.select_all(false) }
            MenuLine {}
            MenuEntry {
                text: BrowserState.delete_label
                enabled: window.has_tab && BrowserState.selected_count > 0
                onTriggered: BrowserState.delete_selected()
            }
        }
        WindowMenu {
            title: "Image"
            MenuEntry {
                text: "Rotate Left"
                enabled: window.has_tab && BrowserState.current_is_photo
                onTriggered: BrowserWindowState.rotate(-1)
            }
            MenuEntry {
                text: "Rotate Right"
                enabled: window.has_tab && BrowserState.current_is_photo
                onTriggered: BrowserWindowState.rotate(1)
            }
        }
        WindowMenu {
            title: "Audio-Video"
            MenuEntry {
                text: "Export Metadata for Resolve…"
                enabled: window.has_tab
                onTriggered: BrowserWindowState.export_resolve_metadata()
            }
        }
        WindowMenu {
            title: "View"
            MenuEntry {
                text: "Show All"
                choice: true
                chosen: BrowserState.filter_all_checked
                enabled: window.has_tab
                onTriggered: window.choose_filter(0)
            }
            MenuEntry {
                text: "Show Selected"
                choice: true
                chosen: BrowserState.filter_selected_checked
                enabled: window.has_tab
                onTriggered: window.choose_filter(1)
            }
            MenuEntry {
                text: "Show Unselected"
                choice: true
                chosen: BrowserState.filter_unselected_checked
                enabled: window.has_tab
                onTriggered: window.choose_filter(2)
            }
            MenuLine {}
            MenuEntry { text: "Thumbnail Text…"; onTriggered: BrowserWindowState.open_preferences(5) }
        }
        WindowMenu {
            title: "Tools"
            MenuEntry { text: "Options…"; shortcut_text: "Ctrl+,"; onTriggered: BrowserWindowState.open_preferences(-1) }
        }
        WindowMenu {
            title: "Window"
            MenuEntry {
                text: UploadsPanelState.bar_visible ? "Hide Cloud Backup" : "Show Cloud Backup"
                onTriggered: UploadsPanelState.toggle_panel()
            }
        }
        WindowMenu {
            title: "Help"
            MenuEntry { text: "About Reelwarden"; onTriggered: BrowserWindowState.show_about() }
        }
    }

    // With no folder open the window opens, and closing the last folder leaves it, with the keyboard on
    // its first control; an open folder's contact sheet holds the keyboard itself.
    KeyScopeKeeper { scope: BrowserWindowState.tabs.count === 0 ? content : null }

    Item {
        id: content
        anchors.fill: parent

        Loader {
            id: banner
            objectName: "banner"
            active: BrowserWindowState.banner_text !== ""
            visible: active
            width: content.width
            sourceComponent: NoticeStrip { text: BrowserWindowState.banner_text }
        }

        Item {
            id: main_row
            objectName: "main_row"
            y: banner.active ? banner.height : 0
            width: content.width
            height: Math.max(content.height - y - 24, 0)

            FavoritesPanel {
                objectName: "side_bar"
                width: 240
                height: main_row.height
                favorites: BrowserWindowState.favorite_rows
                add_enabled: BrowserWindowState.active_tab >= 0
                sort_index: BrowserWindowState.favorites_sort
                onAdd_clicked: BrowserWindowState.add_favorite()
                onOpen_favorite: index => BrowserWindowState.open_favorite(index)
                onRemove_favorite: index => BrowserWindowState.remove_favorite(index)
                onSort_chosen: index => {
                    BrowserWindowState.favorites_sort = index
                    BrowserWindowState.report_favorites_sort()
                }
            }

            Item {
                id: main_column
                objectName: "main_column"
                x: 240
                width: main_row.width - 240
                height: main_row.height

                TabStrip {
                    id: tab_strip
                    objectName: "tab_strip"
                    width: main_column.width
                    onLeave_for_sheet: if (contact_sheet_area.item) contact_sheet_area.item.focus_grid()
                }
                Loader {
                    objectName: "empty_state"
                    active: BrowserWindowState.tabs.count === 0
                    visible: active
                    y: 48
                    width: main_column.width
                    height: Math.max(main_column.height - 48, 0)
                    sourceComponent: NoProjectPlaceholder {}
                }
                // Bound to the row count only: opening, closing and switching tabs keep the same view.
                Loader {
                    id: contact_sheet_area
                    objectName: "contact_sheet_area"
                    active: BrowserWindowState.tabs.count > 0
                    visible: active
                    y: 48
                    width: main_column.width
                    height: Math.max(main_column.height - 48, 0)
                    sourceComponent: ContactSheetView { tabs_have_keyboard: tab_strip.has_keyboard }
                }
                // The cloud-backup bar: over the column's right side, below the tab strip, while shown.
                Loader {
                    objectName: "cloud_bar_slot"
                    active: UploadsPanelState.bar_visible
                    x: main_column.width - 380
                    y: 48
                    width: 380
                    height: Math.max(main_column.height - 48, 0)
                    sourceComponent: CloudBackupBar {}
                }
            }
        }

        BrowserStatusLine {
            objectName: "status_row"
            y: content.height - 24
            width: content.width
            text: BrowserWindowState.status_text
        }
    }
}
