import QtQuick
import Reelwarden

// What the grid shows while it has no rows: "Loading…" while the folder is read, else why it is empty.
RegularLabel {
    text: BrowserState.loading ? "Loading…" : BrowserState.empty_text
    color: Theme.text_secondary
}
