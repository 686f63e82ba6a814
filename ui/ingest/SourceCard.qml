import QtQuick
import Reelwarden

// The chosen source: its pictogram, name, summary and the badges of what it holds.
Rectangle {
    id: root
    property bool highlighted  // a drag the source slot accepts is over it

    height: 140
    radius: 10
    color: highlighted ? Theme.accent_soft : Theme.surface_2
    border.width: highlighted ? 2 : 1
    border.color: highlighted ? Theme.accent : Theme.border_strong

    Item {
        x: 16
        y: 16
        width: 59
        height: 108

        Loader {
            objectName: "SourceCardDrive"
            active: IngestWindowState.source_kind === SourceKind.Drive
            visible: active
            y: 33.5
            sourceComponent: DriveGlyph {}
        }
        Loader {
            objectName: "SourceCardCard"
            active: IngestWindowState.source_kind === SourceKind.MemoryCard
            visible: active
            x: 10.5
            y: 28
            sourceComponent: MemoryCardGlyph {}
        }
        Loader {
            objectName: "SourceCardFolder"
            active: IngestWindowState.source_kind === SourceKind.Folder
            visible: active
            x: 7.5
            y: 32
            sourceComponent: Icon { width: 44; height: 44; source: "folder"; color: Theme.text_secondary }
        }
    }

    // Badges that do not fit a narrow card are cut at its padding instead of crossing the column.
    Item {
        x: 91
        y: 16
        width: root.width - 131
        height: 108
        clip: true

        Column {
            id: text_column
            y: (108 - height) / 2
            width: parent.width
            spacing: 4

            BoldLabel {
                width: parent.width
                text: IngestWindowState.source_name
            }
            RegularLabel {
                width: parent.width
                text: IngestWindowState.source_summary
                color: Theme.text_secondary
            }
            Item {
                objectName: "badge_row"
                width: parent.width
                height: badges.width > 0 ? 28 : 4

                Row {
                    id: badges
                    y: 4
                    spacing: 8

                    Loader {
                        objectName: "SourcePhotosBadge"
                        active: IngestWindowState.photo_count > 0
                        visible: active
                        sourceComponent: SourceCountBadge { count: IngestWindowState.photo_count; unit: "photos"; icon: "picture" }
                    }
                    Loader {
                        objectName: "SourceVideoBadge"
                        active: IngestWindowState.video_count > 0
                        visible: active
                        sourceComponent: SourceCountBadge { count: IngestWindowState.video_count; unit: "video"; icon: "video" }
                    }
                    Loader {
                        objectName: "SourceAudioBadge"
                        active: IngestWindowState.audio_count > 0
                        visible: active
                        sourceComponent: SourceCountBadge { count: IngestWindowState.audio_count; unit: "audio"; icon: "waveform" }
                    }
                    Loader {
                        objectName: "SourceClockBadge"
                        active: IngestWindowState.clock_warning === ClockLine.ClockOff
                        visible: active
                        sourceComponent: SourceClockBadge {}
                    }
                }
            }
        }
    }
}
