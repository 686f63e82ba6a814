import QtQuick
import QtQuick.Window
import Reelwarden

// Every shared control in its main states, for looking at and for driving through the
// accessibility bus. The scene program opens it once per colour scheme; the hosts store what the
// controls ask for, as real windows do. Nothing overlaps but the two popups it opens.
Window {
    id: scene
    width: 1480
    height: content.implicitHeight + 250   // room for the popups below the tab bar
    visible: true
    color: Theme.window_background
    title: Theme.dark ? "Widgets (dark)" : "Widgets (light)"

    property bool checked_a: true
    property bool checked_b: false
    property int rating: 3
    property int choice: 1
    property bool tool_checked: true
    property string project: "Feature Day 4"
    property int verification: 2
    property int appearance: 0
    property bool reverse: true
    property var label_filter: [false, true, false, true, false, false]
    property bool mute: true
    property real slider: 200
    property string secret: "hunter2"

    ListModel {
        id: favourites
        ListElement { name: "A001 card"; path: "/media/A001" }
        ListElement { name: "Day 2 selects with a very long folder name"; path: "/srv/day2" }
        ListElement { name: "Sound"; path: "/srv/sound" }
    }

    // Shows the list of one drop-down and the popup of one folder tab, so that a screenshot has
    // them too.
    Timer {
        interval: 300
        running: true
        onTriggered: {
            open_dropdown.open_popup()
            labelled_tab.open_menu()
            open_filter.open_popup()
        }
    }

    Column {
        id: content
        width: scene.width
        topPadding: 12
        spacing: 12

        Row {
            x: 12
            spacing: 16

            FavoritesPanel {
                height: 420
                favorites: favourites
                add_enabled: true
            }

            Column {
                spacing: 10

                Heading { text: Theme.dark ? "Dark" : "Light" }
                Row {
                    spacing: 8
                    PushButton { text: "Button" }
                    PushButton { text: "Button"; kind: "primary" }
                    PushButton { text: "Button"; enabled: false }
                    PushButton { text: "Add"; icon: "plus"; width: 40 }
                    // The keyboard focus mark, drawn here for looking at (the popups hold the focus).
                    PushButton {
                        id: ringed
                        text: "Focus"
                        FocusRing { target: ringed; radius: 10 }
                    }
                }
                Row {
                    spacing: 8
                    IconButton { icon: "folder"; label: "Plain" }
                    IconButton { icon: "folder"; label: "Checked"; checked: scene.tool_checked
                                 onClicked: scene.tool_checked = !scene.tool_checked }
                    IconButton { icon: "folder"; label: "Disabled"; enabled: false }
                    IconButton { icon: "info"; label: "Plain"; width: 32; height: 32 }
                    IconButton { icon: "info"; label: "Checked"; width: 32; height: 32; checked: true }
                    IconButton { icon: "info"; label: "Disabled"; width: 32; height: 32; enabled: false }
                }
                Row {
                    spacing: 12
                    CheckBox { text: "Verify copies"; checked: scene.checked_a; onToggled: v => scene.checked_a = v }
                    CheckBox { text: "Eject"; checked: scene.checked_b; onToggled: v => scene.checked_b = v }
                    CheckBox { text: "Disabled"; checked: true; enabled: false }
                    CheckBox { }
                }
                Row {
                    spacing: 12
                    Rating { value: scene.rating; onRated: v => scene.rating = v }
                    Rating { value: 5 }
                    Rating { value: 0 }
                }
                Row {
                    spacing: 12
                    LinkText { text: "Open the log"; height: 20 }
                    Badge { icon: "tick"; text: "Circled" }
                    Badge { text: "00:01:02:03"; mono: true; show_icon: false }
                    DriveGlyph { }
                }
                Divider { width: 380 }
                Column {
                    spacing: 2
                    BodyText { text: "BodyText: option caption" }
                    BodyText { text: "BodyText disabled"; enabled: false }
                    SmallText { width: 380; text: "SmallText: an explanatory note that wraps onto a second line when it is long enough." }
                    PlainText { text: "PlainText: folder tab title" }
                    MonoText { text: "MonoText: /media/A001/CLIP0001.MOV  1.2 GB  9f86d081884c7d65" }
                    BoldLabel { text: "BoldLabel: a section title" }
                    Row {
                        spacing: 6
                        Repeater {
                            model: [0, 1, 2, 3, 4, 9]
                            Rectangle { required property int modelData; width: 22; height: 14; radius: 3
                                        color: StateColors.state_color(modelData) }
                        }
                    }
                }
                Row {
                    spacing: 4
                    Repeater {
                        model: 7
                        Icon {
                            required property int index
                            source: ["folder", "info", "cross", "plus", "chevron-down", "tick", "star-filled"][index]
                        }
                    }
                }
                // Last in its column: the list it opens falls on free space.
                Row {
                    spacing: 8
                    Dropdown { id: open_dropdown; width: 200; label: "Transfer mode"; model: ["Copy", "Move", "Link"]
                               current_index: scene.choice; onSelected: i => scene.choice = i }
                    Dropdown { width: 160; label: "Disabled"; model: ["Disabled"]; enabled: false }
                }
            }

        Column {
            width: 380
            spacing: 10

            SectionHeader { width: 380; title: "Sources"; subtitle: "One card, drive or folder per ingest" }
            TextField { width: 380; text: scene.project; placeholder_text: "e.g. Your Project"
                        onEdited: t => scene.project = t }
            Row {
                spacing: 8
                TextField { width: 186; icon: "folder"; placeholder_text: "Search components" }
                TextField { width: 186; text: "secret"; password: true; enabled: false }
            }
            TextField { width: 380; text: scene.secret; password: true; onEdited: t => scene.secret = t }
            Row {
                spacing: 12
                RadioButton { text: "Transfer"; checked: scene.verification === 0; onClicked: scene.verification = 0 }
                RadioButton { text: "Source"; checked: scene.verification === 1; onClicked: scene.verification = 1 }
                RadioButton { text: "Both"; checked: scene.verification === 2; onClicked: scene.verification = 2 }
                RadioButton { text: "Off"; checked: true; enabled: false }
            }
            Column {
                spacing: 6
                ProgressBar { width: 380; value: 0.62 }
                ProgressBar { width: 380; value: 1; tone: 1 }
                ProgressBar { width: 380; value: 0.35; tone: 2 }
                ProgressBar { width: 380; value: 0.8; tone: 3 }
            }
            Row {
                spacing: 8
                SegmentedControl { width: implicitWidth; model: ["System", "Light", "Dark"]; current_index: scene.appearance
                                   caption: "Appearance"
                                   onSelection_changed: i => scene.appearance = i }
                TextToggleButton { text: "Reverse"; checked: scene.reverse; onToggled: v => scene.reverse = v }
            }
            Row {
                spacing: 8
                FilterDropdown { label: "Filter by rating"; text: "Rating"; model: [true, true, true, true, true, true] }
                FilterDropdown { label: "Filter by label"; text: "Label 2"; active: true; color_labels: true; model: scene.label_filter }
                ValueSlider { y: 6; width: 60; from: 96; to: 256; value: 130 }
                ValueSlider { y: 6; width: 60; from: 96; to: 256; value: scene.slider; onMoved: v => scene.slider = v }
            }
            Row {
                spacing: 6
                Repeater {
                    model: 6
                    ColorLabelSwatch { required property int index; label: index }
                }
                TrackToggle { text: "M"; checked: scene.mute; checked_background: Theme.danger
                              checked_text_color: Theme.on_danger; onClicked: scene.mute = !scene.mute }
                TrackToggle { text: "S" }
                OverlayBadge { icon: "tick"; text: "Circled" }
            }
            CloudStatusButton { width: 300 }
            Rectangle {
                width: 220
                height: 36
                radius: 6
                color: Theme.surface_3
                border.color: Theme.border
                PopupMenuButton { x: 4; y: 4; width: 212; text: "Use as primary destination" }
            }
            NoProjectPlaceholder { width: 480; height: 64 }
        }
        }

        NoticeStrip {
            width: scene.width
            height: implicitHeight
            text: "Notice strip: ExifTool could not be started, so metadata is neither read nor written."
        }

        BrowserToolbar {
            width: scene.width
            sort_options: ["Name", "Capture time", "Size"]
            type_counts: [25, 20, 5, 0]
            rating_filter_label: "Rating"
            label_filter_active: true
            label_filter_selected: scene.label_filter
            label_filter_label: "Label 2"
        }

        Rectangle {
            width: scene.width
            height: 48
            color: Theme.backdrop
            Row {
                y: 8
                x: 8
                spacing: 4
                FolderTab { id: labelled_tab; width: 200; title: "A001 card"; color_label: 5; active: true
                            path: "/media/Production/Feature_Day_04/Camera_A/A001_C003_0704XK_RAW_MASTER/" }
                FolderTab { width: 200; title: "Day 2 selects"; path: "/srv/day2"; color_label: 3 }
                FolderTab { width: 200; title: "Sound"; path: "/srv/sound" }
            }
            // Below the bar, where its open list falls on free space.
            FilterDropdown { id: open_filter; x: 640; y: 56; label: "Filter by label"; text: "Label 2"; active: true; color_labels: true
                             model: scene.label_filter }
        }
    }
}
