.pragma library
// Space and Enter act on a focused button, once per press (a held key repeats nothing). Marks the
// key handled only when it is one of them, so other keys reach the enclosing scopes.
function activates(event) {
    const key = event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    event.accepted = key
    return key && !event.isAutoRepeat
}
