import QtQuick
import Reelwarden

// One entry of the Licences list: name, optional licence line, optional library count at the right.
// The host hands over the list record's texts (its heading belongs to the list, above the entry). A
// click hands the entry's id to `clicked`; the host decides what is `selected`.
Rectangle {
    id: root
    // Plain strings: handing the row an equal record again changes nothing downstream.
    property string entry_id
    property string entry_name
    property string licence
    property string count
    property bool selected
    signal clicked(string id)

    implicitWidth: 24 + content.implicitWidth + (count_part.item ? 8 + count_part.item.implicitWidth : 0)
    implicitHeight: Math.max(licence !== "" ? 52 : 34, content.implicitHeight)
    height: implicitHeight
    radius: 6
    color: selected ? Theme.accent_soft : touch.containsMouse ? Theme.surface_hover : "transparent"

    // Heard as it reads: its name, then its licence.
    Accessible.role: Accessible.ListItem
    Accessible.name: root.entry_name
    Accessible.description: root.licence
    Accessible.selected: selected
    Accessible.onPressAction: root.clicked(root.entry_id)

    LicenceRowContent {
        id: content
        x: 12
        width: Math.max(0, root.width - 24 - (count_part.item ? count_part.item.width + 8 : 0))
        height: root.height
        entry_name: root.entry_name
        licence: root.licence
    }

    Loader {
        id: count_part
        active: root.count !== ""
        visible: active
        x: root.width - 12 - width
        height: root.height
        sourceComponent: LicenceRowCount {
            width: Math.ceil(implicitWidth)
            height: count_part.height
            text: root.count
        }
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked(root.entry_id)
    }
}
