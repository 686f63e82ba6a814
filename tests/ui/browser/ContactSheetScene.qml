import QtQuick
import QtQuick.Window
import Reelwarden

// The contact sheet with cells in every state, the small shared parts of the same Parts beneath it,
// and the status line at the bottom. The scene program fills BrowserState and CellPlaybackState.
Window {
    id: scene
    width: 1100
    height: 48 + 2 * 242 + 96 + 24
    visible: true
    color: Theme.window_background
    title: Theme.dark ? "Contact sheet (dark)" : "Contact sheet (light)"

    ContactSheetView {
        width: scene.width
        height: 48 + 2 * 242
    }

    Row {
        x: 16
        y: 48 + 2 * 242 + 20
        spacing: 16
        Repeater {
            model: 5
            StateGlyph { required property int index; y: 18; tone: index }
        }
        SourceCountBadge { y: 14; count: 248; icon: "picture"; unit: "photos" }
        SourceCountBadge { y: 14; count: 12; icon: "video"; unit: "video" }
        SourceCountBadge { y: 14; count: 3; icon: "waveform"; unit: "audio" }
        MemoryCardGlyph {}
        DriveGlyph { y: 5 }
        MediaActionButton { y: 10; icon: "info"; label: "Info" }
        MediaActionButton { y: 4; size: 44; icon: "pause"; label: "Pause" }
        ProgressBar { y: 23; width: 160; value: 0.6; tone: 1 }
    }

    BrowserStatusLine {
        y: scene.height - 24
        width: scene.width
        text: "12 items · 3 selected · 1.24 GB"
    }
}
