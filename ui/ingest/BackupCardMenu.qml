import QtQuick
import Reelwarden

// The backup card's menu: for a cloud account only "Remove from destinations"; for a folder also
// "Change folder…", "Check health…", Eject and the reveal entry.
CardMenu {
    id: menu
    title: "Backup destination"
    readonly property bool folder_entries: !IngestWindowState.backup_is_cloud

    CardMenuItem {
        shown: menu.folder_entries
        text: "Change folder…"
        onTriggered: IngestWindowState.backup_action("browse")
    }
    CardMenuSeparator { shown: menu.folder_entries }
    CardMenuItem { text: "Remove from destinations"; onTriggered: IngestWindowState.backup_action("remove") }
    CardMenuSeparator { shown: menu.folder_entries }
    CardMenuItem {
        shown: menu.folder_entries
        text: "Check health…"
        onTriggered: IngestWindowState.check_health(Slot.Backup)
    }
    CardMenuItem {
        shown: IngestWindowState.backup_on_volume
        text: "Eject '" + IngestWindowState.backup_volume + "'"
        usable: !IngestWindowState.busy
        onTriggered: IngestWindowState.backup_action("eject")
    }
    CardMenuItem {
        shown: menu.folder_entries
        text: IngestWindowState.reveal_label
        onTriggered: IngestWindowState.backup_action("reveal")
    }
}
