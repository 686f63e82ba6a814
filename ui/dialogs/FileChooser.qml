import QtQuick
import QtQuick.Dialogs

// The open and save dialog; its owner sets the mode, filters and suggested file before it opens.
FileDialog {
}
