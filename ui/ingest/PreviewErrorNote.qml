import QtQuick
import Reelwarden

// Why a destination path cannot be built, in one red line under the Transfer preview.
RegularLabel {
    readonly property string reading: text
    text: IngestWindowState.template_error
    color: Theme.danger
}
