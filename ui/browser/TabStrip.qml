import QtQuick
import QtQuick.Templates as T
import Reelwarden

// The row of folder tabs over the contact sheet, one per row of BrowserWindowState.tabs. The tabs
// scroll sideways when they do not fit, and the active one is brought into view whenever it
// changes; the cloud-backup chip stands at the right end, outside the scrolled part. For the keyboard
// the tabs are one tab bar, a single Tab stop on the active tab: Left and Right choose the tab beside
// it, Home and End the first and the last, and the keyboard goes with the choice; Space, Return and
// Escape hand the keyboard to the contact sheet the tab shows.
Rectangle {
    id: root
    readonly property alias list: strip
    readonly property bool has_keyboard: strip.activeFocus
    // Space, Return or Escape on the active tab: the keyboard goes on to its contact sheet.
    signal leave_for_sheet()

    height: 48
    color: Theme.window_background

    // The view's own positioning ignores its margins: it is used to make the tab, then the tab is
    // shown with the margin at its side.
    function reveal_active_tab() {
        const active = BrowserWindowState.active_tab
        if (active < 0 || active >= strip.count) return
        strip.positionViewAtIndex(active, ListView.Contain)
        const tab = strip.itemAtIndex(active)
        if (!tab) return
        const right = tab.x + tab.width + strip.rightMargin
        if (right > strip.contentX + strip.width) strip.contentX = right - strip.width
        const left = tab.x - strip.leftMargin
        if (left < strip.contentX) strip.contentX = left
    }
    // The tab bar keeps the keyboard while a choice made in it moves the active tab.
    function keyboard_to_active_tab() {
        const active = BrowserWindowState.active_tab
        if (active < 0 || active >= strip.count) return
        strip.positionViewAtIndex(active, ListView.Contain)
        const tab = strip.itemAtIndex(active)
        if (tab) tab.forceActiveFocus(Qt.TabFocusReason)
    }
    // The tab a key on the tab at `index` chooses; -1 for a key the bar leaves to the window.
    function tab_for_key(index: int, event): int {
        if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.ShiftModifier)) return -1
        switch (event.key) {
        case Qt.Key_Left: return Math.max(index - 1, 0)
        case Qt.Key_Right: return Math.min(index + 1, strip.count - 1)
        case Qt.Key_Home: return 0
        case Qt.Key_End: return strip.count - 1
        }
        return -1
    }
    function leaves_for_sheet(event): bool {
        if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.ShiftModifier)) return false
        return [Qt.Key_Space, Qt.Key_Return, Qt.Key_Enter, Qt.Key_Escape].includes(event.key)
    }

    ListView {
        id: strip
        objectName: "tab_list"
        width: chip.active ? chip.x : root.width
        height: 48
        orientation: ListView.Horizontal
        clip: true
        leftMargin: 12
        rightMargin: chip.active ? 4 : 12
        spacing: 4
        boundsBehavior: Flickable.StopAtBounds
        // The tabs' own keys choose a tab; the view's would move the keyboard alone, to a tab not shown.
        keyNavigationEnabled: false
        model: BrowserWindowState.tabs
        Accessible.role: Accessible.PageTabList
        Accessible.name: "Folders"
        T.ScrollBar.horizontal: ScrollBar {}
        // The controller writes the rows first, then active_tab: a new last tab exists by then,
        // but its place is known only once the view has laid it out. With the last tab closed by the
        // keyboard, the keyboard goes on to the window's next control.
        onCountChanged: {
            Qt.callLater(root.reveal_active_tab)
            if (count > 0 || !activeFocus) return
            const next = nextItemInFocusChain(true)
            if (next) next.forceActiveFocus(Qt.TabFocusReason)
        }
        onWidthChanged: Qt.callLater(root.reveal_active_tab)
        delegate: FolderTab {
            required property int index
            required property var model
            y: 8
            width: implicitWidth
            title: model.title
            path: model.path
            color_label: model.tint
            active: index === BrowserWindowState.active_tab
            onClicked: BrowserWindowState.select_tab(index)
            onClose_clicked: BrowserWindowState.close_tab(index)
            onReveal_clicked: BrowserWindowState.reveal_tab_folder(index)
            onTab_key: event => {
                if (root.leaves_for_sheet(event)) {
                    event.accepted = true
                    if (!active) BrowserWindowState.select_tab(index)
                    root.leave_for_sheet()
                    return
                }
                const chosen = root.tab_for_key(index, event)
                if (chosen < 0) return
                event.accepted = true
                if (chosen !== index) BrowserWindowState.select_tab(chosen)
            }
        }
    }

    Connections {
        target: BrowserWindowState
        function onActive_tab_changed() {
            if (strip.activeFocus) root.keyboard_to_active_tab()
            Qt.callLater(root.reveal_active_tab)
        }
    }

    Loader {
        id: chip
        objectName: "cloud_chip"
        active: UploadsPanelState.notice_visible
        visible: active
        x: root.width - 12 - width
        y: 8
        sourceComponent: CloudStatusButton {}
    }
}
