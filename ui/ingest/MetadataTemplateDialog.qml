import QtQuick
import QtQuick.Window
import Reelwarden

// The metadata template: one row per field, "Cancel" and "OK". The controller fills the rows,
// reads them on "OK" and hides the window; closing it from its frame is a "Cancel".
Window {
    id: window
    title: "Metadata template"
    width: 520
    height: column.height
    minimumWidth: Math.max(290, footer.width + 48)
    minimumHeight: column.height
    color: Theme.surface_2

    onClosing: close => {
        close.accepted = false
        MetadataTemplateDialogState.close()
    }
    // Each showing starts on the first field, whatever had the keyboard the last time.
    onVisibleChanged: if (visible && rows.count > 0) rows.itemAt(0).take_keyboard()

    Column {
        id: column
        width: window.width
        padding: 24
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
        Item {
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
