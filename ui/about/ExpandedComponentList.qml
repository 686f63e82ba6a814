import QtQuick
import QtQuick.Templates as T
import Reelwarden

// Every component name of an entry, in a 156 px area that scrolls when they need more.
Flickable {
    id: root
    property var components: []

    height: 156
    clip: true
    contentWidth: width
    contentHeight: Math.max(156, chips.height)
    boundsBehavior: Flickable.StopAtBounds
    T.ScrollBar.vertical: ScrollBar {}

    Flow {
        id: chips
        width: root.width
        topPadding: 8
        spacing: 8
        Repeater {
            model: root.components
            delegate: ComponentChip {
                required property string modelData
                text: modelData
            }
        }
    }
}
