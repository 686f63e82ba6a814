.pragma library
// What a key types, for the key handlers that act on letters and digits. With Control held, X11
// gives a control character as the text (Ctrl+A types "\x01", Ctrl+3 types ESC, Ctrl+2 nothing), so
// the key's own character stands for it, in lower case; otherwise the text as typed, which is empty
// for a key that types nothing (an arrow, a modifier on its own).
function typed(key, text, control) {
    if (control && key >= 0x20 && key <= 0x7e) return String.fromCharCode(key).toLowerCase()
    return text
}
