import QtQuick
import QtQuick.Window
import Reelwarden

// The content of the transfer window over its state: header, the Source, activity and Destinations
// columns, the alert line, the Files / Log switch with its table, and the footer with the actions.
Rectangle {
    id: root
    property TransferWindowState window_state
    // Empty values while no state is given (also while the window goes away).
    readonly property TransferWindowState empty_state: TransferWindowState {}
    readonly property TransferWindowState s: window_state ? window_state : empty_state
    readonly property real side_width: width * 0.3
    readonly property real middle_width: width - 2 * side_width - 2
    readonly property bool counts_shown: s.media_counts.length === 3

    color: Theme.window_background

    // Header
    Item {
        id: header
        width: root.width
        height: 56
        Heading { id: heading; objectName: "title"; x: 24; height: 56; font.pixelSize: 19; verticalAlignment: Text.AlignVCenter; text: "Ingest" }
        RegularLabel {
            objectName: "route_text"
            x: heading.x + heading.implicitWidth + 16
            width: Math.max(0, header_status.x - 16 - x)
            height: 56
            text: root.s.route_text
            color: Theme.text_secondary
        }
        StatusIndicator {
            id: header_status
            objectName: "header_status"
            width: Math.min(implicitWidth, root.width / 3)
            x: root.width - 24 - width
            height: 56
            kind: root.s.status_kind
            text: root.s.status_text
        }
        Rectangle { y: 55; width: root.width; height: 1; objectName: "divider"; color: Theme.border }
    }

    // Body
    Item {
        id: body
        y: 56
        width: root.width
        height: 340

        Item {
            id: source_column
            objectName: "source_column"
            width: root.side_width
            height: 340
            Column {
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 12
                SectionCard { width: parent.width; title: "Source"; subtitle: "Read-only, one file at a time" }
                Rectangle {
                    objectName: "source_card"
                    width: parent.width
                    height: 130
                    radius: 10
                    color: Theme.surface_2
                    border.width: 1
                    border.color: root.s.source_lost ? Theme.danger : Theme.border
                    Item {
                        x: 24
                        y: 24
                        width: 60
                        height: 82
                        Loader {
                            objectName: "SourceCardPicture"
                            active: root.s.source_kind === SourceKind.MemoryCard
                            visible: active
                            anchors.centerIn: parent
                            sourceComponent: MemoryCardGlyph {}
                        }
                        Loader {
                            objectName: "SourceDrivePicture"
                            active: root.s.source_kind === SourceKind.Drive
                            visible: active
                            anchors.centerIn: parent
                            sourceComponent: DriveGlyph {}
                        }
                        Loader {
                            objectName: "SourceFolderPicture"
                            active: root.s.source_kind === SourceKind.Folder
                            visible: active
                            x: 10
                            y: 21
                            width: 40
                            height: 40
                            sourceComponent: Icon { source: "folder"; color: Theme.text_secondary }
                        }
                    }
                    Column {
                        x: 108
                        width: parent.width - 132
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        BoldLabel { width: parent.width; text: root.s.source_name; elide: Text.ElideRight }
                        RegularLabel { width: parent.width; text: root.s.source_detail; color: Theme.text_secondary }
                        Row {
                            topPadding: 8
                            spacing: 8
                            Loader {
                                objectName: "SourceStatusSpinner"
                                active: root.s.source_state === Tone.Busy
                                visible: active
                                width: 16
                                height: 16
                                sourceComponent: Spinner {}
                            }
                            Loader {
                                objectName: "SourceStatusIcon"
                                active: root.s.source_state !== Tone.Busy
                                visible: active
                                width: 16
                                height: 16
                                sourceComponent: Icon {
                                    source: header_status.icon_of(root.s.source_state)
                                    color: StateColors.state_color(root.s.source_state)
                                }
                            }
                            RegularLabel {
                                height: 16
                                text: root.s.source_state_text
                                color: StateColors.state_color(root.s.source_state)
                            }
                        }
                    }
                }
                RegularLabel {
                    width: parent.width
                    text: root.s.source_note
                    wrapMode: Text.WordWrap
                    color: Theme.text_secondary
                }
                Loader {
                    objectName: "MediaCountRow"
                    active: root.counts_shown
                    visible: active
                    sourceComponent: Row {
                        spacing: 8
                        Repeater {
                            model: 3
                            TransferCountBadge {
                                required property int index
                                visible: root.s.media_counts[index] > 0
                                kind: index
                                count: root.s.media_counts[index]
                            }
                        }
                    }
                }
                Loader {
                    objectName: "RemainingNote"
                    active: root.counts_shown
                    visible: active
                    sourceComponent: RegularLabel { text: "Remaining on the source"; color: Theme.text_secondary }
                }
            }
        }
        Rectangle { x: root.side_width; width: 1; height: 340; objectName: "divider"; color: Theme.border }

        Item {
            id: middle_column
            objectName: "middle_column"
            x: root.side_width + 1
            width: root.middle_width
            height: 340
            Column {
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 16
                SectionCard { width: parent.width; title: root.s.activity_title; subtitle: root.s.activity_subtitle }
                Loader {
                    objectName: "CurrentFileCard"
                    active: root.s.phase === TransferPhase.Running
                    visible: active
                    width: parent.width
                    sourceComponent: CurrentFileCard { window_state: root.s }
                }
                Loader {
                    objectName: "FileProgressLine"
                    active: root.s.phase === TransferPhase.Running
                    visible: active
                    width: parent.width
                    sourceComponent: Column {
                        spacing: 8
                        Item {
                            width: parent.width
                            height: Math.max(caption.implicitHeight, figures.implicitHeight)
                            RegularLabel {
                                id: caption
                                objectName: "progress_caption"
                                width: Math.max(0, parent.width - figures.width)
                                height: parent.height
                                text: root.s.progress_caption
                                color: Theme.text_secondary
                            }
                            MonoText {
                                id: figures
                                objectName: "progress_figures"
                                x: parent.width - width
                                width: Math.ceil(implicitWidth)
                                height: parent.height
                                verticalAlignment: Text.AlignVCenter
                                text: root.s.current_file_progress_text
                                color: Theme.text_secondary
                            }
                        }
                        ProgressBar { objectName: "file_bar"; width: parent.width; value: root.s.current_file_progress }
                    }
                }
                Loader {
                    objectName: "WriteNote"
                    active: root.s.phase === TransferPhase.Running && root.s.write_note !== ""
                    visible: active
                    width: parent.width
                    sourceComponent: RegularLabel { text: root.s.write_note; wrapMode: Text.WordWrap; color: Theme.text_secondary }
                }
                Loader {
                    objectName: "OutcomeLine"
                    active: root.s.phase === TransferPhase.Ended
                    visible: active
                    width: parent.width
                    sourceComponent: OutcomeLine { kind: root.s.outcome_kind; title: root.s.outcome_title }
                }
                Loader {
                    objectName: "OutcomeNote"
                    active: root.s.phase === TransferPhase.Ended
                    visible: active
                    width: parent.width
                    sourceComponent: RegularLabel { text: root.s.outcome_note; wrapMode: Text.WordWrap; color: Theme.text_secondary }
                }
            }
        }
        Rectangle { x: root.side_width + 1 + root.middle_width; width: 1; height: 340; objectName: "divider"; color: Theme.border }

        Item {
            id: destinations_column
            objectName: "destinations_column"
            x: root.width - root.side_width
            width: root.side_width
            height: 340
            clip: true
            Column {
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 12
                SectionCard { width: parent.width; title: "Destinations"; subtitle: "Written in parallel, skipped per destination" }
                Repeater {
                    objectName: "destination_cards"
                    model: root.s.destination_cards
                    TransferDestinationCard {
                        required property var model
                        objectName: "DestinationCard"
                        width: parent.width
                        name: model.name; detail: model.detail; role: model.role; status: model.status
                        summary: model.summary; progress: model.progress; state_kind: model.state
                    }
                }
                Repeater {
                    objectName: "cloud_cards"
                    model: root.s.cloud_cards
                    TransferDestinationCard {
                        required property var model
                        objectName: "CloudDestinationCard"
                        cloud: true
                        width: parent.width
                        name: model.name; detail: model.detail; role: model.role; status: model.status
                        summary: model.summary; progress: model.progress; state_kind: model.state
                    }
                }
            }
        }
    }
    Rectangle { y: 396; width: root.width; height: 1; objectName: "divider"; color: Theme.border }

    Loader {
        id: alert
        objectName: "TransferAlert"
        y: 397
        width: root.width
        height: active ? 60 : 0
        active: root.s.alert_title !== ""
        visible: active
        sourceComponent: TransferAlert { kind: root.s.alert_kind; title: root.s.alert_title; text: root.s.alert_text }
    }

    Row {
        id: tabs
        x: 24
        y: alert.y + alert.height
        height: 44
        spacing: 32
        TransferTab {
            id: files_tab
            objectName: "files_tab"
            width: implicitWidth
            label: "Files"
            count_text: String(root.s.file_rows ? root.s.file_rows.count : 0)
            active: root.s.selected_tab === 0
            onClicked: root.s.selected_tab = 0
        }
        TransferTab {
            id: log_tab
            objectName: "log_tab"
            width: implicitWidth
            label: "Log"
            count_text: String(root.s.log_rows ? root.s.log_rows.count : 0)
            problem_count: root.s.log_problem_count
            active: root.s.selected_tab === 1
            onClicked: root.s.selected_tab = 1
        }
    }
    Rectangle { id: tabs_line; y: tabs.y + 44; width: root.width; height: 1; objectName: "divider"; color: Theme.border }

    // The keyboard goes with the tab shown: where it is on a tab or in the table under them, a switch (the
    // Log chosen for a run's first problem, a click on the other tab) takes it to the tab now shown, not
    // left on the other or lost with the table; and where it comes to the other tab from nothing (the
    // window opening on its first control, the Files tab, after the Log was chosen) it goes on to the tab
    // shown.
    property bool keyboard_below_tabs: false
    property bool keyboard_from_nothing: true
    function inside(item: Item, outer: Item): bool {
        for (let up = item; up; up = up.parent)
            if (up === outer) return true
        return false
    }
    function keyboard_to_the_tab_shown() {
        const shown = s.selected_tab === 1 ? log_tab : files_tab
        if (!shown.activeFocus) shown.forceActiveFocus(Qt.OtherFocusReason)
    }
    // Every showing of the window, the first or a later one, with the Log shown or the Files, gives the
    // keyboard to the tab shown once the window has it: given before, while the window was not yet active,
    // the screen reader heard the window with nothing in it focused. A run started in the window left open
    // is a showing too.
    property bool shown_anew: true
    function keyboard_on_showing() {
        const window = root.Window.window
        if (!window || !window.visible || !window.active || !shown_anew) return
        shown_anew = false
        Qt.callLater(root.keyboard_to_the_tab_shown)
    }
    Component.onCompleted: keyboard_on_showing()
    Connections {
        target: root.Window.window
        function onVisibleChanged() {
            if (!root.Window.window.visible) return
            root.shown_anew = true
            root.keyboard_on_showing()
        }
        function onActiveChanged() { root.keyboard_on_showing() }
        function onActiveFocusItemChanged() {
            const item = root.Window.window.activeFocusItem
            // What the keyboard falls back to when its control goes (no Tab stop) tells nothing.
            if (!item || !item.activeFocusOnTab) {
                root.keyboard_from_nothing = true
                return
            }
            const from_nothing = root.keyboard_from_nothing
            root.keyboard_from_nothing = false
            root.keyboard_below_tabs = root.inside(item, tabs) || root.inside(item, files_table) || root.inside(item, log_table)
            if (from_nothing && (item === files_tab || item === log_tab)) Qt.callLater(root.keyboard_to_the_tab_shown)
        }
    }
    Connections {
        target: root.s
        function onSelected_tabChanged() { if (root.keyboard_below_tabs) root.keyboard_to_the_tab_shown() }
        function onPhaseChanged() {
            if (root.s.phase !== TransferPhase.Running) return
            root.shown_anew = true
            root.keyboard_on_showing()
        }
    }

    // Each switch makes a fresh table, which starts at the top.
    Loader {
        id: files_table
        objectName: "FilesTable"
        y: tabs_line.y + 1
        width: root.width
        height: footer_line.y - y
        active: root.s.selected_tab === 0
        visible: active
        sourceComponent: FilesTable { window_state: root.s }
    }
    Loader {
        id: log_table
        objectName: "LogTable"
        y: tabs_line.y + 1
        width: root.width
        height: footer_line.y - y
        active: root.s.selected_tab === 1
        visible: active
        sourceComponent: LogTable { window_state: root.s }
    }

    Rectangle { id: footer_line; y: footer.y - 1; width: root.width; height: 1; objectName: "divider"; color: Theme.border }
    Item {
        id: footer
        objectName: "footer"
        y: root.height - height
        width: root.width
        height: progress_column.height + 32
        Column {
            id: progress_column
            x: 24
            y: 16
            width: root.width * 0.6
            spacing: 8
            Item {
                width: parent.width
                height: 16
                BoldLabel {
                    width: parent.width - footer_text.implicitWidth - 8
                    height: 16
                    font.weight: 400
                    text: root.s.footer_title
                    elide: Text.ElideRight
                }
                RegularLabel { id: footer_text; anchors.right: parent.right; height: 16; text: root.s.footer_text; color: Theme.text_secondary }
            }
            ProgressBar { width: parent.width; value: root.s.overall_progress; tone: root.s.progress_kind }
            RegularLabel { width: parent.width; height: 16; text: root.s.footer_note; color: Theme.text_secondary }
        }
        Row {
            objectName: "actions"
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Loader {
                objectName: "CancelButton"
                active: !root.s.finished
                visible: active
                sourceComponent: PushButton {
                    text: root.s.cancelling ? "Cancelling…" : "Cancel"
                    enabled: !root.s.cancelling
                    onClicked: root.s.cancel()
                }
            }
            Loader {
                objectName: "CloseButton"
                active: root.s.finished
                visible: active
                sourceComponent: PushButton { text: "Close"; onClicked: root.s.close() }
            }
            Loader {
                objectName: "TryAgainButton"
                active: root.s.finished && root.s.can_retry
                visible: active
                sourceComponent: PushButton { text: "Try again"; enabled: root.s.retry_enabled; onClicked: root.s.try_again() }
            }
            Loader {
                objectName: "EjectButton"
                active: root.s.finished && root.s.eject_text !== ""
                visible: active
                sourceComponent: PushButton { text: root.s.eject_text; onClicked: root.s.eject_source() }
            }
            Loader {
                objectName: "OpenSheetsButton"
                active: root.s.finished && root.s.can_open_sheets
                visible: active
                sourceComponent: PushButton { text: "Open contact sheets"; kind: "primary"; onClicked: root.s.open_contact_sheets() }
            }
        }
    }
}
