import QtQuick
import Reelwarden

// A bold section title over a one-line explanation.
Column {
    id: root
    property string title
    property string subtitle

    spacing: 4

    BoldLabel {
        width: root.width
        text: root.title
    }
    RegularLabel {
        width: root.width
        text: root.subtitle
        color: Theme.text_secondary
    }
}
