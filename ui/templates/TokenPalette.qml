import QtQuick
import Reelwarden

// Every template token as a chip, wrapping onto further rows; a click reports the chip's token.
Item {
    id: root
    signal insert_token(string token)

    implicitWidth: chip_flow.implicitWidth
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: root.width
        spacing: 8

        Item {
            width: root.width
            height: Math.max(title.implicitHeight, hint.implicitHeight)

            BoldLabel {
                id: title
                width: Math.min(Math.ceil(implicitWidth), root.width)
                height: parent.height
                text: "Insert token"
            }

            RegularLabel {
                id: hint
                x: title.width + 16
                width: Math.max(root.width - x, 0)
                height: parent.height
                text: "Click a token to insert it at the cursor of the field you last edited."
                color: Theme.text_secondary
            }
        }

        Flow {
            id: chip_flow
            objectName: "chips"
            width: root.width
            spacing: 8

            Repeater {
                model: TemplateSamples.tokens
                TokenChipButton {
                    required property var modelData
                    text: modelData.label
                    onClicked: root.insert_token(modelData.token)
                }
            }
        }
    }
}
