import QtQuick
import Reelwarden

// The other ways Qt could be licensed than the one the program uses.
Column {
    topPadding: 8
    spacing: 4

    BoldLabel { width: parent.width; text: "Other options Qt offers" }
    RegularLabel {
        width: parent.width
        wrapMode: Text.WordWrap
        color: Theme.text_secondary
        text: "GPL-2.0 or GPL-3.0 — the app itself would have to be released under the GPL."
    }
    RegularLabel {
        width: parent.width
        wrapMode: Text.WordWrap
        color: Theme.text_secondary
        text: "Qt commercial licence — paid, with its own terms."
    }
}
