import QtQuick
import Reelwarden

// The primary card's menu: for a cloud account only "Remove from destinations"; for a folder its
// folder choices, the verification, Remove, "Check health…", Eject and the reveal entry.
CardMenu {
    id: menu
    title: "Primary destination"
    readonly property bool folder_entries: !IngestWindowState.primary_is_cloud

    // The mode is written before the controller reads the options again.
    component VerificationEntry: CardMenuItem {
        property int mode
        markable: true
        marked: IngestWindowState.verification === mode
        onTriggered: {
            IngestWindowState.verification = mode
            IngestWindowState.options_changed()
        }
    }

    CardMenuItem {
        shown: IngestWindowState.primary_is_cloud
        text: "Remove from destinations"
        onTriggered: IngestWindowState.primary_action("remove")
    }
    CardMenu {
        id: folders
        shown: menu.folder_entries
        title: "Destination folder"
        CardMenuItem { text: "Browse…"; onTriggered: IngestWindowState.primary_action("browse") }
        CardMenuSeparator {
            id: recents_separator
            shown: IngestWindowState.primary_recent_folders.length > 0
        }
        FolderEntries {
            menu: folders
            after: recents_separator
            model: IngestWindowState.primary_recent_folders
            current: IngestWindowState.primary_folder
            onChosen: folder => IngestWindowState.primary_path(folder)
        }
        CardMenuSeparator {}
        CardMenuItem {
            text: "Clear recents"
            usable: IngestWindowState.primary_recent_folders.length > 0
            onTriggered: IngestWindowState.primary_action("clear-recents")
        }
    }
    CardMenu {
        shown: menu.folder_entries
        title: "Verification"
        VerificationEntry { mode: 0; text: "Transfer (sizes only)" }
        VerificationEntry { mode: 1; text: "Source" }
        VerificationEntry { mode: 2; text: "Source and destination" }
    }
    CardMenuSeparator { shown: menu.folder_entries }
    CardMenuItem {
        shown: menu.folder_entries
        text: "Remove from destinations"
        onTriggered: IngestWindowState.primary_action("remove")
    }
    CardMenuSeparator { shown: menu.folder_entries }
    CardMenuItem {
        shown: menu.folder_entries
        text: "Check health…"
        onTriggered: IngestWindowState.check_health(Slot.Primary)
    }
    CardMenuItem {
        shown: menu.folder_entries && IngestWindowState.primary_on_volume
        text: "Eject '" + IngestWindowState.primary_volume + "'"
        usable: !IngestWindowState.busy
        onTriggered: IngestWindowState.primary_action("eject")
    }
    CardMenuItem {
        shown: menu.folder_entries
        text: IngestWindowState.reveal_label
        onTriggered: IngestWindowState.primary_action("reveal")
    }
}
