import QtQuick
import Reelwarden

// The source card's menu: options, media types, the folder of the source to ingest, Remove,
// Eject and the reveal entry.
CardMenu {
    title: "Source"
    CardMenuItem { text: "Transfer options…"; onTriggered: IngestWindowState.open_options() }
    CardMenuItem { text: "Shift times…"; onTriggered: IngestWindowState.open_time_shift() }
    CardMenu {
        title: "Media types"
        CardMenuItem {
            text: IngestWindowState.photos_label
            glyph: "picture"
            markable: true
            marked: IngestWindowState.copy_photos
            onTriggered: IngestWindowState.toggle_media_type(MediaType.Photo)
        }
        CardMenuItem {
            text: IngestWindowState.video_label
            glyph: "video"
            markable: true
            marked: IngestWindowState.copy_video
            onTriggered: IngestWindowState.toggle_media_type(MediaType.Video)
        }
        CardMenuItem {
            text: IngestWindowState.audio_label
            glyph: "waveform"
            markable: true
            marked: IngestWindowState.copy_audio
            onTriggered: IngestWindowState.toggle_media_type(MediaType.Audio)
        }
        CardMenuSeparator {}
        CardMenuItem { text: "Select all"; onTriggered: IngestWindowState.media_types_all("all") }
        CardMenuItem { text: "Photos only"; onTriggered: IngestWindowState.media_types_all("photos") }
    }
    CardMenu {
        id: folders
        title: "Source folder"
        CardMenuItem {
            text: IngestWindowState.source_scope
            markable: true
            marked: IngestWindowState.source_folder === ""
            onTriggered: IngestWindowState.source_path("")
        }
        CardMenuSeparator {
            id: folders_separator
            shown: IngestWindowState.source_folders.length > 0
        }
        FolderEntries {
            menu: folders
            after: folders_separator
            model: IngestWindowState.source_folders
            current: IngestWindowState.source_folder
            onChosen: folder => IngestWindowState.source_path(folder)
        }
    }
    CardMenuSeparator {}
    CardMenuItem { text: "Remove from sources"; onTriggered: IngestWindowState.source_action("remove") }
    CardMenuSeparator {}
    CardMenuItem {
        shown: IngestWindowState.source_is_volume
        text: "Eject '" + IngestWindowState.source_label + "'"
        usable: !IngestWindowState.busy
        onTriggered: IngestWindowState.source_action("eject")
    }
    CardMenuItem { text: IngestWindowState.reveal_label; onTriggered: IngestWindowState.source_action("reveal") }
}
