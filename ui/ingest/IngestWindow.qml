import QtQuick
import QtQuick.Window
import Reelwarden

// The Ingest window: header, the Sources, Volumes and Destinations columns, the Transfer preview
// and the footer. Everything it shows comes from IngestWindowState; every action goes back there.
Window {
    id: window
    title: "Ingest"
    minimumWidth: 1000
    minimumHeight: 660
    width: 1280
    height: 840
    color: Theme.window_background

    // Qt 6.4 layouts have no stretch factors: the side columns are 30 % each, Volumes the rest.
    readonly property real side_column_width: key_scope.width * 0.3
    readonly property real volumes_column_width: key_scope.width - 2 * side_column_width - 2
    // The preview card's width, which its rows share.
    readonly property real content_width: Math.max(key_scope.width - 48, preview.minimum_width)
    readonly property real footer_height: 64

    // The frame's close button hides the window through the controller, which keeps it.
    onClosing: close => {
        close.accepted = false
        IngestWindowState.close_requested()
    }

    // The window opens, and a dialog closes, with the keyboard on a control.
    KeyScopeKeeper { scope: key_scope }

    // Laid out at its least size at the least: a smaller window (a small screen) scrolls it.
    LeastSizeScroll {
        id: scroll
        objectName: "IngestScroll"
        width: window.width
        height: window.height
        least_width: 1000
        least_height: 660

        FocusScope {
            id: key_scope
            objectName: "key_scope"
            width: scroll.contentWidth
            height: scroll.contentHeight
            focus: true

            // Escape closes the first open popup of the chain, else the window: one step per press.
            Keys.onPressed: event => {
                event.accepted = event.key === Qt.Key_Escape
                if (!event.accepted) return
                const state = IngestWindowState
                if (state.health_open) state.close_health()
                else if (state.options_open) state.close_options(false)
                else if (state.template_open) state.close_template(false)
                else if (state.time_shift_open) state.close_time_shift(false)
                else state.close()
            }

            IngestHeader {
                id: header
                width: key_scope.width
            }

            Item {
                id: body
                objectName: "body"
                // Tiles that need more rows than the window's height leaves stay inside the body.
                clip: true
                y: 56
                width: key_scope.width
                height: key_scope.height - 56 - 1 - preview_section.height - 1 - window.footer_height

                SourcesColumn {
                    id: sources
                    width: window.side_column_width
                    height: body.height
                    caption_height: destinations.caption_height
                }
                Rectangle { x: sources.width; width: 1; height: body.height; color: Theme.border }
                VolumesColumn {
                    id: volumes
                    x: sources.width + 1
                    width: window.volumes_column_width
                    height: body.height
                }
                Rectangle { x: volumes.x + volumes.width; width: 1; height: body.height; color: Theme.border }
                DestinationsColumn {
                    id: destinations
                    x: volumes.x + volumes.width + 1
                    width: window.side_column_width
                    height: body.height
                }
            }

            Rectangle { y: body.y + body.height; width: key_scope.width; height: 1; color: Theme.border }

            Item {
                id: preview_section
                y: body.y + body.height + 1
                width: key_scope.width
                height: preview.height + 32

                TransferPreviewCard {
                    id: preview
                    x: 24
                    y: 16
                    width: window.content_width
                }
            }

            Rectangle { y: preview_section.y + preview_section.height; width: key_scope.width; height: 1; color: Theme.border }

            IngestFooter {
                y: key_scope.height - window.footer_height
                notes: preview.notes_reading
                width: key_scope.width
                height: window.footer_height
            }

            // What the window opens for is said as it opens, with the keyboard where it was left, maybe far
            // from the source card: the card whose mount brings it up, or the source kept from before.
            ChoiceHeard {
                objectName: "SourceHeard"
                slot_name: "Source"
                said_on_opening: true
                held: IngestWindowState.has_source ? IngestWindowState.source_name : ""
            }
            ChoiceHeard {
                objectName: "PrimaryHeard"
                slot_name: "Primary"
                held: IngestWindowState.has_primary ? IngestWindowState.primary_name : ""
            }
            ChoiceHeard {
                objectName: "BackupHeard"
                slot_name: "Backup"
                held: IngestWindowState.has_backup ? IngestWindowState.backup_name : ""
            }

            // The popups of the Transfer options, the naming template, the drive health and the
            // Shift times, drawn over the content inside the key scope; each holds the keyboard while open.
            Loader {
                objectName: "TransferOptionsPopup"
                anchors.fill: parent
                active: IngestWindowState.options_open
                visible: active
                sourceComponent: TransferOptionsPopup {}
            }
            Loader {
                objectName: "TemplatePopup"
                anchors.fill: parent
                active: IngestWindowState.template_open
                visible: active
                sourceComponent: TemplatePopup {}
            }
            Loader {
                objectName: "HealthCheckPopup"
                anchors.fill: parent
                active: IngestWindowState.health_open
                visible: active
                sourceComponent: HealthCheckPopup {}
            }
            Loader {
                objectName: "ShiftTimesPopup"
                anchors.fill: parent
                active: IngestWindowState.time_shift_open
                visible: active
                sourceComponent: ShiftTimesPopup {}
            }
        }
    }
}
