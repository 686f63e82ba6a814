import QtQuick
import QtQuick.Templates as T
import Reelwarden

// The program's own popup on the shared panel: a click outside or Escape closes it. It takes the
// keyboard focus while open and gives it back when it closes: to `opener` when that is a focus
// stop, else to the item that had the focus before. Assistive technology names it by `title`.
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
        if (back) back.forceActiveFocus(Qt.OtherFocusReason)
    }
}
