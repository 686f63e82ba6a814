import QtQuick

// One checkable entry per folder of `model`, placed in `menu` after the entry `after`; the folder
// equal to `current` (exactly: same letters, same separators) carries the check mark.
Instantiator {
    id: root
    property var menu
    property var after
    property string current
    signal chosen(string folder)

    function position_of(item) {
        for (let i = 0; i < menu.count; ++i)
            if (menu.itemAt(i) === item) return i
        return -1
    }

    delegate: CardMenuItem {
        required property string modelData
        text: modelData
        markable: true
        marked: modelData === root.current
        onTriggered: root.chosen(modelData)
    }
    onObjectAdded: (index, entry) => menu.insertItem(position_of(after) + 1 + index, entry)
    onObjectRemoved: (index, entry) => menu.takeItem(position_of(entry))
}
