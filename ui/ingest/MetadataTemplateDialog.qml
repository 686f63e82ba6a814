import QtQuick
import QtQuick.Templates as T
import QtQuick.Window
import Reelwarden

// The metadata template: one row per field, "Cancel" and "OK". The controller fills the rows,
// reads them on "OK" and hides the window; closing it from its frame is a "Cancel". On a screen
// too short for it (a large scale) the rows scroll above the buttons, which stay in view.
Window {
    id: window
    title: "Metadata template"
    width: 520
    // The texts and rows, 12 to the buttons, the buttons and 24 below them.
    height: column.height + 12 + 32 + 24
    minimumWidth: Math.max(290, footer.width + 48)
    minimumHeight: height
    color: Theme.surface_2

    onClosing: close => {
        close.accepted = false
        MetadataTemplateDialogState.close()
    }
    // Each showing starts on the first field, whatever had the keyboard the last time.
    onVisibleChanged: if (visible && rows.count > 0) rows.itemAt(0).take_keyboard()

    // Escape, from any of its controls, is a "Cancel".
    FocusScope {
        objectName: "window_keys"
        anchors.fill: parent
        focus: true
        Keys.onEscapePressed: MetadataTemplateDialogState.close()

        Flickable {
            id: scroll
            objectName: "rows_scroll"
            width: window.width
            height: Math.max(0, buttons.y - 12)
            contentWidth: width
            contentHeight: column.height
            interactive: contentHeight > height
            clip: interactive
            boundsBehavior: Flickable.StopAtBounds
            T.ScrollBar.vertical: ScrollBar {}
            FocusInView { flickable: scroll; content: column }

            Column {
                id: column
                width: window.width
                padding: 24
                bottomPadding: 0
                spacing: 12

                Heading {
                    objectName: "title"
                    width: window.width - 48
                    text: "Metadata template"
                }
                RegularLabel {
                    objectName: "subtitle"
                    width: window.width - 48
                    wrapMode: Text.WordWrap
                    elide: Text.ElideNone
                    clip: true
                    color: Theme.text_secondary
                    text: "Written to each ingested photo's XMP sidecar. Empty fields are skipped; values already in a sidecar are kept."
                }
                Repeater {
                    id: rows
                    objectName: "rows"
                    model: MetadataTemplateDialogState.rows
                    MetadataTemplateFieldRow { width: window.width - 48 }
                }
            }
        }

        Item {
            id: buttons
            x: 24
            y: window.height - 24 - 32
            width: window.width - 48
            height: 32
            Row {
                id: footer
                anchors.right: parent.right
                spacing: 8
                PushButton {
                    objectName: "cancel_button"
                    text: "Cancel"
                    onClicked: MetadataTemplateDialogState.close()
                }
                PushButton {
                    objectName: "ok_button"
                    kind: "primary"
                    text: "OK"
                    onClicked: MetadataTemplateDialogState.done()
                }
            }
        }
    }
}
