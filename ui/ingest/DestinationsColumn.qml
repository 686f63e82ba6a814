import QtQuick
import Reelwarden

// The Destinations column: the Primary slot and the optional Backup slot, each a drop hint or a
// card with its drop area, menu area and options button.
Item {
    id: root
    objectName: "destinations"
    readonly property real slot_width: width - 48
    readonly property real caption_height: primary_caption.implicitHeight
    readonly property alias primary_drag_over: primary_drop.containsDrag
    readonly property alias backup_drag_over: backup_drop.containsDrag
    readonly property alias primary_menu: primary_menus.menu
    readonly property alias backup_menu: backup_menus.menu

    function open_primary_menu(x: real, y: real, opener) {
        primary_menus.open(primary_menu, primary_slot, x, y, opener)
    }
    function open_backup_menu(x: real, y: real, opener) {
        backup_menus.open(backup_menu, backup_slot, x, y, opener)
    }

    CardMenus { id: primary_menus }
    CardMenus { id: backup_menus }
    Component { id: primary_menu; PrimaryCardMenu {} }
    Component { id: backup_menu; BackupCardMenu {} }

    Column {
        x: 24
        y: 24
        width: root.slot_width
        spacing: 12

        SectionCard {
            width: parent.width
            title: "Destinations"
            subtitle: "Primary, plus an optional backup copy"
        }
        RegularLabel {
            id: primary_caption
            width: parent.width
            text: "Primary"
            font.weight: 600
            color: Theme.text_secondary
        }
        Item {
            id: primary_slot
            objectName: "primary_slot"
            width: parent.width
            height: 120

            Loader {
                objectName: "PrimaryDropHint"
                active: !IngestWindowState.has_primary
                visible: active
                sourceComponent: DropHint {
                    width: primary_slot.width
                    height: 120
                    title: "Drop a volume here"
                    subtitle: "Or choose a folder"
                    highlighted: primary_drop.containsDrag || IngestWindowState.volume_dragging
                }
            }
            Loader {
                objectName: "PrimaryCard"
                active: IngestWindowState.has_primary
                visible: active
                sourceComponent: DestinationCard {
                    width: primary_slot.width
                    height: 120
                    name: IngestWindowState.primary_name
                    detail: IngestWindowState.primary_free
                    location: IngestWindowState.primary_folder
                    is_cloud: IngestWindowState.primary_is_cloud
                    is_folder: IngestWindowState.primary_is_folder
                    highlighted: primary_drop.containsDrag
                }
            }
            SlotDropArea {
                id: primary_drop
                anchors.fill: parent
                role: Slot.Primary
            }
            MouseArea {
                objectName: "primary_menu_area"
                anchors.fill: parent
                acceptedButtons: Qt.RightButton
                enabled: IngestWindowState.has_primary
                onPressed: mouse => root.open_primary_menu(mouse.x, mouse.y, null)
            }
            Loader {
                objectName: "DestinationOptionsButton"
                active: IngestWindowState.has_primary
                visible: active
                x: primary_slot.width - 36
                y: 12
                sourceComponent: IconButton {
                    id: destination_options
                    icon: "menu"
                    label: "Destination options"
                    // Read with its card: the drive or folder, then its room, which is read again as the
                    // window opens; the room is there when the button is read again, not said anew.
                    property bool description_fills_in: true
                    Accessible.description: [IngestWindowState.primary_name, IngestWindowState.primary_free]
                                            .filter(text => text !== "").join(", ")
                    onClicked: root.open_primary_menu(primary_slot.width - 252, 40, destination_options)
                }
            }
        }
        RegularLabel {
            width: parent.width
            text: "Backup · optional"
            font.weight: 600
            color: Theme.text_secondary
        }
        Item {
            id: backup_slot
            objectName: "backup_slot"
            width: parent.width
            height: 100

            Loader {
                objectName: "BackupDropHint"
                active: !IngestWindowState.has_backup
                visible: active
                sourceComponent: DropHint {
                    width: backup_slot.width
                    height: 100
                    title: "No backup drive"
                    subtitle: "Drop a volume here to add one"
                    highlighted: backup_drop.containsDrag
                }
            }
            Loader {
                objectName: "BackupCard"
                active: IngestWindowState.has_backup
                visible: active
                sourceComponent: DestinationCard {
                    width: backup_slot.width
                    height: 100
                    name: IngestWindowState.backup_name
                    detail: IngestWindowState.backup_free
                    location: IngestWindowState.backup_folder
                    is_cloud: IngestWindowState.backup_is_cloud
                    is_folder: IngestWindowState.backup_is_folder
                    highlighted: backup_drop.containsDrag
                }
            }
            SlotDropArea {
                id: backup_drop
                anchors.fill: parent
                role: Slot.Backup
            }
            MouseArea {
                objectName: "backup_menu_area"
                anchors.fill: parent
                acceptedButtons: Qt.RightButton
                enabled: IngestWindowState.has_backup
                onPressed: mouse => root.open_backup_menu(mouse.x, mouse.y, null)
            }
            Loader {
                objectName: "BackupOptionsButton"
                active: IngestWindowState.has_backup
                visible: active
                x: backup_slot.width - 36
                y: 12
                sourceComponent: IconButton {
                    id: backup_options
                    icon: "menu"
                    label: "Backup options"
                    property bool description_fills_in: true  // as the primary's
                    Accessible.description: [IngestWindowState.backup_name, IngestWindowState.backup_free]
                                            .filter(text => text !== "").join(", ")
                    onClicked: root.open_backup_menu(backup_slot.width - 252, 40, backup_options)
                }
            }
        }
    }
}
