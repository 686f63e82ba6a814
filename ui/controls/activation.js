.pragma library
// Space and Enter act on a focused button, once per press (a held key repeats nothing). Marks the
// key handled only when it is one of them, so other keys reach the enclosing scopes.
function activates(event) {
    const key = event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    event.accepted = key
    return key && !event.isAutoRepeat
}

// The Menu key and Shift+F10 open a focused item's context menu, as on every desktop.
function asks_for_menu(event) {
    const key = event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))
    if (key) event.accepted = true
    return key && !event.isAutoRepeat
}
