import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Reelwarden

// The loupe's header: the item's name, the information line and the Previous and Next buttons.
Rectangle {
    id: root
    property string info_text

    color: Theme.window_background

    Rectangle {
        y: 43
        width: root.width
        height: 1
        color: Theme.border
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        spacing: 12

        BoldLabel {
            objectName: "title"
            Layout.preferredHeight: 44
            text: LoupeWindowState.file_name
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        RegularLabel {
            objectName: "info_line"
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            text: root.info_text
            color: Theme.text_secondary
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Row {
            spacing: 4
            Layout.alignment: Qt.AlignVCenter
            ToolbarIconButton {
                objectName: "previous"
                width: 28
                height: 28
                icon: "arrow-left"
                label: "Previous"
                enabled: LoupeWindowState.current_index > 0
                onClicked: {
                    root.Window.window.focus_key_scope()
                    LoupeWindowState.open_item(LoupeWindowState.current_index - 1)
                }
            }
            ToolbarIconButton {
                objectName: "next"
                width: 28
                height: 28
                icon: "arrow-right"
                label: "Next"
                enabled: LoupeWindowState.current_index + 1 < LoupeWindowState.item_count
                onClicked: {
                    root.Window.window.focus_key_scope()
                    LoupeWindowState.open_item(LoupeWindowState.current_index + 1)
                }
            }
        }
    }
}
