pragma Singleton
import QtQuick
import Reelwarden

// Colours of the state kinds. Written in QML so that a binding calling state_color depends on
// the Theme colours it reads and follows a scheme switch.
QtObject {
    // 1 success, 2 warning, 3 danger, 4 secondary; every other kind the accent.
    function state_color(kind: int): color {
        switch (kind) {
        case 1: return Theme.success
        case 2: return Theme.warning
        case 3: return Theme.danger
        case 4: return Theme.text_secondary
        default: return Theme.accent
        }
    }
    // The transfer window's name for the same colours.
    function state_color_alt(kind: int): color { return state_color(kind) }
}
