import QtQuick
import Reelwarden

// Why the preview has no row yet: a 96 px band with the controller's hint.
RegularLabel {
    height: 96
    text: IngestWindowState.plan_hint
    color: Theme.text_secondary
}
