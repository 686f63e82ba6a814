import QtQuick
import Reelwarden
import "../controls/activation.js" as Activation

// The recent values of a metadata field, one 28 px row each, in a popup 320 px wide below its
// trigger; a click on a row, or Space or Return on the focused one, hands its value to `value_chosen`.
// It opens with its first row focused; Up and Down move between the rows, Escape closes it.
ControlPopup {
    id: root
    property var values: []
    title: "Recent values"
    signal value_chosen(string value)

    readonly property int count: values ? values.length || 0 : 0

    x: -296
    y: 26
    width: 320
    height: 28 * count + 8

    onOpened: if (rows.count > 0) rows.itemAt(0).forceActiveFocus(Qt.PopupFocusReason)

    contentItem: Item {
        Keys.onPressed: event => {
            const step = event.key === Qt.Key_Down ? 1 : event.key === Qt.Key_Up ? -1 : 0
            event.accepted = step !== 0
            if (!event.accepted || rows.count === 0) return
            let at = 0
            for (let row = 0; row < rows.count; ++row)
                if (rows.itemAt(row).activeFocus) at = row
            rows.itemAt(Math.max(0, Math.min(at + step, rows.count - 1))).forceActiveFocus(Qt.TabFocusReason)
        }
        Column {
            x: 4
            y: 4
            width: 312
            Repeater {
                id: rows
                model: root.values
                Rectangle {
                    id: row
                    required property int index
                    required property string modelData
                    readonly property bool lit: touch.containsMouse || activeFocus
                    function choose() {
                        root.value_chosen(modelData)
                        root.close()
                    }
                    width: 312
                    height: 28
                    radius: 4
                    color: lit ? Theme.accent : "transparent"
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: modelData
                    Accessible.onPressAction: choose()
                    Keys.onPressed: event => { if (Activation.activates(event)) row.choose() }

                    RegularLabel {
                        x: 8
                        y: (28 - height) / 2
                        width: 296
                        text: parent.modelData
                        color: row.lit ? Theme.on_accent : Theme.text
                        Accessible.ignored: true
                    }
                    MouseArea {
                        id: touch
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: row.choose()
                    }
                }
            }
        }
    }
}
