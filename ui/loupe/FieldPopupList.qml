import QtQuick
import Reelwarden

// The recent values of a metadata field, one 28 px row each, in a popup 320 px wide below its
// trigger; a click on a row hands its value to `value_chosen`.
ControlPopup {
    id: root
    property var values: []
    signal value_chosen(string value)

    readonly property int count: values ? values.length || 0 : 0

    x: -296
    y: 26
    width: 320
    height: 28 * count + 8

    contentItem: Item {
        Column {
            x: 4
            y: 4
            width: 312
            Repeater {
                model: root.values
                Rectangle {
                    required property int index
                    required property string modelData
                    width: 312
                    height: 28
                    radius: 4
                    color: touch.containsMouse ? Theme.accent : "transparent"

                    RegularLabel {
                        x: 8
                        y: (28 - height) / 2
                        width: 296
                        text: parent.modelData
                        color: touch.containsMouse ? Theme.on_accent : Theme.text
                    }
                    MouseArea {
                        id: touch
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            root.value_chosen(parent.modelData)
                            root.close()
                        }
                    }
                }
            }
        }
    }
}
