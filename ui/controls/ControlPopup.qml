import QtQuick
import QtQuick.Templates as T
import Reelwarden

// The program's own popup on the shared panel: a click outside or Escape closes it. It takes the
// keyboard focus while open and gives it back when it closes: to `opener` when that is a focus
// stop, else to the item that had the focus before; should that one be disabled or hidden by then (by
// what was chosen in the popup), to the next control after it. Assistive technology names it by `title`.
T.Popup {
    id: root
    property Item opener
    property Item focus_before: null
    property string title             // its name for assistive technology, as a menu's title is

    padding: 0
    focus: true
    closePolicy: T.Popup.CloseOnPressOutside | T.Popup.CloseOnEscape
    background: PopupPanel {}

    onAboutToShow: focus_before = opener ? opener.Window.activeFocusItem : null
    onClosed: {
        const back = opener && opener.activeFocusOnTab && opener.enabled ? opener : focus_before
        focus_before = null
        if (!back) return
        back.forceActiveFocus(Qt.OtherFocusReason)
        Qt.callLater(() => next_after_gone(back))
    }
    // The choice made may disable its opener only once the host has acted on it.
    function usable(item: Item): bool { return item.visible && item.enabled }
    function next_after_gone(back: Item) {
        if (!back || usable(back)) return
        // Left alone where the keyboard went on to a control of its own accord; a window's key scope
        // that took it in the meantime is no control.
        const holder = back.Window.window ? back.Window.window.activeFocusItem : null
        if (holder && holder !== back && holder.activeFocusOnTab && usable(holder)) return
        for (let next = back.nextItemInFocusChain(true); next && next !== back; next = next.nextItemInFocusChain(true)) {
            if (usable(next)) {
                next.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }
}
