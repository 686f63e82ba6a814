import QtQuick
import Reelwarden
import "activation.js" as Activation

// One open folder in the main window's tab bar: its name, a "Folder info" button that opens the
// folder's popup, and a close button. The host places it (its top 8 px below the bar's). For the
// keyboard the active tab is the bar's Tab stop, followed by its two buttons, each named with the
// folder; the Menu key or Shift+F10 on the tab opens its popup too.
Rectangle {
    id: root
    property string title
    property string path
    property int color_label             // 0 none, 1 to 6 the label colours
    property bool active
    readonly property color label_tint: tint_of(color_label)
    readonly property color label_color: Qt.rgba(label_tint.r, label_tint.g, label_tint.b, 0.9)
    property FolderInfoPopup menu_popup: null   // the folder popup opened last; null once it is gone
    readonly property bool menu_open: menu_popup !== null && menu_popup.opened
    signal clicked()
    signal close_clicked()
    signal reveal_clicked()
    // A key pressed on the tab itself, besides the menu's; the host accepts those it acts on.
    signal tab_key(var event)

    function tint_of(label: int): color {
        switch (label) {
        case 1: return Theme.tint_red
        case 2: return Theme.tint_amber
        case 3: return Theme.tint_green
        case 4: return Theme.tint_teal
        case 5: return Theme.tint_blue
        case 6: return Theme.tint_purple
        default: return "transparent"
        }
    }
    // A fresh popup at each opening; the one shown before is closed first, so a tab has one at most.
    // It gives the keyboard back to what opened it: the tab (its menu keys) or its "Folder info".
    function open_menu(opener: Item) {
        close_menu()
        menu_popup = info_popup_component.createObject(root, {opener: opener})
        menu_popup.open()
    }
    function close_menu() {
        if (menu_popup !== null) menu_popup.close()
        menu_popup = null
    }

    implicitWidth: Math.ceil(title_text.implicitWidth) + 100
    height: 32
    activeFocusOnTab: active
    Accessible.role: Accessible.PageTab
    Accessible.name: title
    Accessible.selected: active
    Accessible.focusable: true
    Accessible.onPressAction: root.clicked()
    Keys.onPressed: event => {
        if (Activation.asks_for_menu(event)) root.open_menu(root.Window.activeFocusItem ?? root)
        else if (root.activeFocus) root.tab_key(event)
    }
    radius: 6
    border.width: active ? 1 : 0
    border.color: Theme.border
    color: active ? Theme.surface_2 : area.containsMouse ? Theme.surface_hover : label_tint
    clip: true

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }

    Icon {
        x: 12
        y: 8
        source: "folder"
    }

    PlainText {
        id: title_text
        x: 36
        width: Math.max(root.width - 100, 0)
        height: 32
        text: root.title
        font.weight: 600
    }

    SmallIconButton {
        id: info_button
        objectName: "info_button"
        x: root.width - 56
        y: 6
        width: 20
        height: 20
        icon: "info"
        icon_size: 14
        icon_color: Theme.text_secondary
        hover_color: Theme.surface_pressed
        label: "Folder info " + root.title
        activeFocusOnTab: root.active
        onClicked: root.open_menu(info_button)
    }

    SmallIconButton {
        objectName: "close_button"
        x: root.width - 28
        y: 6
        width: 20
        height: 20
        icon: "cross"
        icon_size: 14
        hover_color: Theme.surface_pressed
        label: "Close " + root.title
        activeFocusOnTab: root.active
        onClicked: root.close_clicked()
    }

    Loader {
        objectName: "underline"
        active: root.active && root.color_label > 0
        visible: active
        y: 30
        sourceComponent: FolderTabUnderline {
            width: root.width
            color: root.label_color
        }
    }

    // Inside the tab, which clips what it holds.
    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 0; radius: root.radius }
    }

    Component {
        id: info_popup_component
        FolderInfoPopup {
            path: root.path
            onClosed: destroy()
            onReveal_clicked: {
                root.close_menu()
                root.reveal_clicked()
            }
        }
    }
}
