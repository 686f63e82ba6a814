import QtQuick
import Reelwarden
import "activation.js" as Activation

// A row of text tabs with a line under the current one; picking a tab writes current_index and
// reports `picked`. Each tab is a Tab stop that Space or Enter picks.
Item {
    id: root
    property var titles: []
    property int current_index: 0
    property real min_tab_width: 96
    signal picked(int index)

    implicitHeight: 32
    Accessible.role: Accessible.PageTabList

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.border
    }
    Row {
        height: parent.height
        Repeater {
            model: root.titles
            Item {
                id: tab
                required property int index
                required property string modelData
                readonly property bool current: index === root.current_index
                objectName: "Tab" + index
                width: Math.max(root.min_tab_width, Math.ceil(caption.implicitWidth) + 24)
                height: root.height
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData
                Accessible.selected: current
                Accessible.onPressAction: area.clicked(null)
                activeFocusOnTab: true
                Keys.onPressed: event => { if (Activation.activates(event)) area.clicked(null) }

                RegularLabel {
                    id: caption
                    anchors.centerIn: parent
                    text: tab.modelData
                    font.weight: tab.current ? 600 : 400
                    color: tab.current ? Theme.text : Theme.text_secondary
                    Accessible.ignored: true
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 2
                    visible: tab.current
                    color: Theme.accent
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        root.current_index = tab.index
                        root.picked(tab.index)
                    }
                }
                Loader {
                    active: tab.activeFocus
                    visible: active
                    sourceComponent: FocusRing { target: tab; margin: -2; radius: 4 }
                }
            }
        }
    }
}
