import QtQuick
import Reelwarden

// The text column of a Licences list entry: the name and, when there is one, the licence line,
// centred as a pair in the entry's height. Both lines end in an ellipsis rather than widen the row.
Item {
    id: root
    property string entry_name
    property string licence

    readonly property real block_height: title.height + (licence_line.item ? licence_line.item.height : 0)

    // The lines' natural widths, measured apart from the elided texts.
    implicitWidth: Math.ceil(Math.max(name_metrics.advanceWidth, licence === "" ? 0 : licence_metrics.advanceWidth))
    implicitHeight: block_height

    TextMetrics { id: name_metrics; font: title.font; text: root.entry_name }
    TextMetrics { id: licence_metrics; font: title.font; text: root.licence }

    RegularLabel {
        id: title
        y: Math.round((root.height - root.block_height) / 2)
        width: root.width
        text: root.entry_name
    }

    Loader {
        id: licence_line
        active: root.licence !== ""
        visible: active
        y: title.y + title.height
        width: root.width
        sourceComponent: LicenceRowLicence {
            width: root.width
            text: root.licence
        }
    }
}
