pragma Singleton
import QtQuick
import Reelwarden

// The colour of each Tone. Written in QML so that a binding calling state_color depends on the Theme
// colours it reads and follows a scheme switch.
QtObject {
    // A value of no name has the accent, as Busy has.
    function state_color(tone: int): color {
        switch (tone) {
        case Tone.Success: return Theme.success
        case Tone.Warning: return Theme.warning
        case Tone.Error: return Theme.danger
        case Tone.Idle: return Theme.text_secondary
        default: return Theme.accent
        }
    }
}
