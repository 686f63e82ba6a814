import QtQuick
import Reelwarden

// The licence line under an entry's name in the Licences list; the host gives its text and width.
RegularLabel {
    color: Theme.text_secondary
}
