import QtQuick
import QtQuick.Window

// Keeps its window's keys alive. When the control that has the keyboard is disabled, hidden or goes
// away (Next on the last item, Save once saved, a button that removes what it acts on), the keyboard
// goes to `scope`, whose keys work for the whole window, in place of going to nothing or to the focus
// scope around the control, which shows nothing and takes no key. A window that opens with no control
// under the keyboard gives it to `scope` too. A scope that is no Tab stop itself (a window's key
// handler) hands the keyboard to its first control. What an open popup holds is the popup's business.
QtObject {
    id: root
    property Item scope
    readonly property Window window: scope ? scope.Window.window : null
    readonly property Item holder: window ? window.activeFocusItem : null

    function encloses(outer: Item, inner: Item): bool {
        for (let item = inner; item; item = item.parent)
            if (item === outer) return true
        return false
    }
    function in_popup(item: Item): bool {
        for (let it = item; it; it = it.parent) {
            const kind = String(it)
            if (kind.startsWith("QQuickOverlay") || kind.startsWith("QQuickPopupItem")) return true
        }
        return false
    }
    function lost(item: Item): bool {
        return item === null || item === window.contentItem || !item.visible || !item.enabled
               || (fell_back && item === holder)
    }
    // Qt can leave `focus` set on an item the keyboard has left (a window hidden with its Close focused,
    // then Close destroyed), and forceActiveFocus() does nothing on an item that has it: it is cleared first.
    function take(item: Item, reason: int) {
        if (item.focus && item !== window.activeFocusItem) item.focus = false
        item.forceActiveFocus(reason)
    }
    function focus_first() {
        const first = scope.nextItemInFocusChain(true)
        if (first && first !== scope && encloses(scope, first)) take(first, Qt.TabFocusReason)
    }
    function give() {
        take(scope, Qt.OtherFocusReason)
        const now = window.activeFocusItem
        if (!scope.activeFocusOnTab && (now === scope || lost(now))) focus_first()
    }
    function check() {
        if (!root || !scope || !window || !window.active || !scope.visible) return
        const now = window.activeFocusItem
        const opening = root.opening
        root.opening = false
        if (in_popup(now)) return
        if (now === scope) {
            if (opening && !scope.activeFocusOnTab) focus_first()
        } else if (lost(now) || (opening && !now.activeFocusOnTab)) {
            give()
        }
    }

    // Checked once the change has settled: a control that hands the keyboard on hides itself first.
    function check_later() { if (root) Qt.callLater(root.check) }
    // From a showing of the window until it next has the keyboard.
    property bool opening: false
    // The control watched; it turns null when the control is destroyed.
    property Item watched: null
    property bool watching: false
    // The keyboard fell back from the control that had it to a scope around it (Qt's way with a
    // control disabled or destroyed), which is no Tab stop.
    property bool fell_back: false
    onHolderChanged: {
        const gone = watching && watched === null
        fell_back = holder !== null && !holder.activeFocusOnTab
                    && (gone || (watched !== null && encloses(holder, watched)))
        if (watched) {
            watched.visibleChanged.disconnect(root.check_later)
            watched.enabledChanged.disconnect(root.check_later)
        }
        watched = holder
        watching = holder !== null
        if (watched) {
            watched.visibleChanged.connect(root.check_later)
            watched.enabledChanged.connect(root.check_later)
        }
        root.check_later()
    }
    Component.onCompleted: if (window && window.visible) opening = true
    readonly property Connections window_changes: Connections {
        target: root.window
        function onVisibleChanged() {
            if (root.window.visible) root.opening = true
            root.check_later()
        }
        function onActiveChanged() { root.check_later() }
    }
}
