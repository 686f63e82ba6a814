import QtQuick
import Reelwarden

// The borderless text button of the Preferences pages and the Ingest popups.
FlatButton {
}
