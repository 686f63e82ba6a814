import QtQuick
import QtQuick.Layouts
import Reelwarden

// The loupe's side panel: the Info, Metadata and View tabs over the chosen tab's content, which is made
// afresh each time its tab is chosen. The panels read and write LoupeWindowState themselves.
Rectangle {
    id: root
    readonly property int side_tab: LoupeWindowState.side_tab

    color: Theme.surface_2

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Row {
            objectName: "side_tabs"
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            Accessible.role: Accessible.PageTabList
            Repeater {
                model: [{ label: "Info", icon: "info" }, { label: "Metadata", icon: "tag" }, { label: "View", icon: "sliders" }]
                LoupeViewTab {
                    required property int index
                    required property var modelData
                    objectName: "side_tab_" + index
                    width: root.width / 3
                    height: 44
                    label: modelData.label
                    icon: modelData.icon
                    selected: root.side_tab === index
                    onClicked: LoupeWindowState.select_side_tab(index)
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.border
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Loader {
                objectName: "info_panel"
                anchors.fill: parent
                active: root.side_tab === 0
                sourceComponent: InfoPanel {}
            }
            Loader {
                objectName: "sidecar_editor"
                anchors.fill: parent
                active: root.side_tab === 1
                source: "SidecarEditor.qml"
            }
            Loader {
                objectName: "inspector_panel"
                anchors.fill: parent
                active: root.side_tab === 2
                source: "InspectorPanel.qml"
            }
        }
    }
}
