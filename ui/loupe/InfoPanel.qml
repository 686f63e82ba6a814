import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Reelwarden

// The Info tab: the shown item's information, one titled group of label and value lines after another,
// scrolling when it is taller than the panel. Made afresh, at the top, each time the tab is chosen.
Flickable {
    id: root
    contentWidth: width
    contentHeight: Math.max(height, groups.implicitHeight + 32)
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    T.ScrollBar.vertical: ScrollBar {}

    ColumnLayout {
        id: groups
        x: 16
        y: 16
        width: root.width - 32
        spacing: 16
        Repeater {
            model: LoupeWindowState.info_groups
            ColumnLayout {
                id: group
                required property string title
                required property var rows
                Layout.fillWidth: true
                spacing: 4
                BoldLabel {
                    objectName: "group_title"
                    Layout.fillWidth: true
                    text: group.title
                    Accessible.name: text
                }
                Repeater {
                    model: group.rows
                    RowLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 8
                        RegularLabel {
                            objectName: "info_label"
                            Layout.preferredWidth: 130
                            Layout.minimumWidth: 130
                            Layout.maximumWidth: 130
                            text: modelData.label + ":"
                            color: Theme.text_secondary
                            Accessible.name: text
                        }
                        MonoText {
                            objectName: "info_value"
                            Layout.fillWidth: true
                            text: modelData.value
                            elide: Text.ElideRight
                            verticalAlignment: Text.AlignVCenter
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }
            }
        }
    }
}
