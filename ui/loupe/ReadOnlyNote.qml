import QtQuick
import Reelwarden

// The sidecar editor's note while the shown item's sidecar cannot be written.
SmallLabel {
    width: 376
    color: Theme.warning
    text: "Read-only: this sidecar can't be written."
}
