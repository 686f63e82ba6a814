import QtQuick
import QtQuick.Templates as T
import Reelwarden

// The row of folder tabs over the contact sheet, one per row of BrowserWindowState.tabs. The tabs
// scroll sideways when they do not fit, and the active one is brought into view whenever it
// changes; the cloud-backup chip stands at the right end, outside the scrolled part.
Rectangle {
    id: root
    readonly property alias list: strip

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
        model: BrowserWindowState.tabs
        T.ScrollBar.horizontal: ScrollBar {}
        // The controller writes the rows first, then active_tab: a new last tab exists by then,
        // but its place is known only once the view has laid it out.
        onCountChanged: Qt.callLater(root.reveal_active_tab)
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
        }
    }

    Connections {
        target: BrowserWindowState
        function onActive_tab_changed() { Qt.callLater(root.reveal_active_tab) }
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
