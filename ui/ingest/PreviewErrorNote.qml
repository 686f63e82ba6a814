import QtQuick
import Reelwarden

// Why a destination path cannot be built, in one red line under the Transfer preview.
RegularLabel {
    text: IngestWindowState.template_error
    color: Theme.danger
}
