import QtQuick
import Reelwarden

// The first component names of an entry as chips, and how many more there are.
Flow {
    id: root
    property var components: []
    property int more_count
    signal show_all()

    topPadding: 8
    spacing: 8

    Repeater {
        model: root.components
        delegate: ComponentChip {
            required property string modelData
            text: modelData
        }
    }
    Loader {
        active: root.more_count > 0
        visible: active
        sourceComponent: MoreComponentsChip {
            count: root.more_count
            onClicked: root.show_all()
        }
    }
}
