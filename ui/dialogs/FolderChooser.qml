import QtQuick
import QtQuick.Dialogs

// The folder picker; its owner sets the title and start folder before it opens.
FolderDialog {
}
