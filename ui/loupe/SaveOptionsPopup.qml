import QtQuick
import Reelwarden

// The menu under "More save options": "Save" and "Save to all selected". A choice reports its index
// through `chosen` while the menu is open; the owner closes it before it acts, so a second
// activation, by a click or by assistive technology, finds it closed and writes nothing again.
ControlPopup {
    id: root
    readonly property var save_options: ["Save", "Save to all selected"]
    signal chosen(int index)

    function choose(index: int) {
        if (visible) chosen(index)
    }

    width: 220
    height: 8 + 28 * save_options.length

    contentItem: Column {
        topPadding: 4
        Repeater {
            model: root.save_options
            SaveOptionRow {
                required property int index
                required property string modelData
                x: 4
                width: root.width - 8
                text: modelData
                onChosen: root.choose(index)
            }
        }
    }
}
