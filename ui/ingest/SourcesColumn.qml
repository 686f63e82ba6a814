import QtQuick
import Reelwarden

// The Sources column: its header, the source slot (drop hint or card, drop area, menu area,
// options button, New marker) and the hint under it.
Item {
    id: root
    objectName: "sources"
    // The height of the "Primary" caption of the Destinations column, so both slots line up.
    property real caption_height
    readonly property real slot_width: width - 48
    readonly property alias drag_over: drop_area.containsDrag
    readonly property alias menu: menus.menu

    // Opens the source card's menu at a point of the slot; a menu still open goes first.
    function open_menu(x: real, y: real, opener) {
        menus.open(source_menu, slot, x, y, opener)
    }

    CardMenus { id: menus }
    Component { id: source_menu; SourceCardMenu {} }

    Column {
        x: 24
        y: 24
        width: root.slot_width
        spacing: 12

        SectionCard {
            width: parent.width
            title: "Sources"
            subtitle: "One card, drive or folder per ingest"
        }
        Item { width: 1; height: root.caption_height }
        Item {
            id: slot
            objectName: "source_slot"
            width: parent.width
            height: 140

            Loader {
                objectName: "SourceDropHint"
                active: !IngestWindowState.has_source
                visible: active
                sourceComponent: SourceDropHint {
                    width: slot.width
                    highlighted: drop_area.containsDrag || IngestWindowState.volume_dragging
                }
            }
            Loader {
                objectName: "SourceCard"
                active: IngestWindowState.has_source
                visible: active
                sourceComponent: SourceCard {
                    width: slot.width
                    highlighted: drop_area.containsDrag
                }
            }
            SlotDropArea {
                id: drop_area
                anchors.fill: parent
                role: Slot.Source
            }
            MouseArea {
                objectName: "source_menu_area"
                anchors.fill: parent
                acceptedButtons: Qt.RightButton
                enabled: IngestWindowState.has_source
                onPressed: mouse => root.open_menu(mouse.x, mouse.y, null)
            }
            Loader {
                objectName: "SourceOptionsButton"
                active: IngestWindowState.has_source
                visible: active
                x: slot.width - 36
                y: 12
                sourceComponent: IconButton {
                    id: source_options
                    icon: "menu"
                    label: "Source options"
                    // Read with its card: the name, then what it holds, whose files are counted after the
                    // window opens on it; the count is there when the button is read again, not said anew.
                    property bool description_fills_in: true
                    Accessible.description: [IngestWindowState.source_name, IngestWindowState.source_summary]
                                            .filter(text => text !== "").join(", ")
                    onClicked: root.open_menu(slot.width - 36, 40, source_options)
                }
            }
            Loader {
                objectName: "NewMarker"
                active: IngestWindowState.has_source && IngestWindowState.source_is_new
                visible: active
                x: 24
                y: -10
                sourceComponent: NewMarker {}
            }
        }
        RegularLabel {
            objectName: "replace_hint"
            width: parent.width
            text: IngestWindowState.has_source ? "Dropping another source replaces this one." : ""
            color: Theme.text_secondary
        }
    }
}
