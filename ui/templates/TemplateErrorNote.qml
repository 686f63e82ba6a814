import QtQuick
import Reelwarden

// Why a template cannot be used, wrapped at its host's width; hosts hold it in a Loader that exists
// only while there is an error, so a valid template leaves no gap.
RegularLabel {
    color: Theme.danger
    wrapMode: Text.WordWrap
}
