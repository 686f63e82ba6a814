import QtQuick
import QtQuick.Window
import Reelwarden

// The parts that the loupe, the Preferences and the Licences windows stand on, in their main states,
// for looking at. The hosts store what the parts ask for, as the real windows do.
Window {
    id: scene
    width: 1240
    height: content.implicitHeight + 24
    visible: true
    color: Theme.window_background
    title: Theme.dark ? "Parts (dark)" : "Parts (light)"

    property int licence_choice: 1
    property int page: 1
    property string days: "30"
    property templateRow skip_row: TemplateSamples.load_preset(blank_row, 0, 0).with_skip_files(".thumbs; .xml")
                                                                              .with_skip_folders("AVCHD<2XB")
    property templateRow blank_row

    property int zoom_index: 3
    property bool rgb: false
    property real position: 0.35
    property int current_card: 1
    property var card_ratings: [3, 0, 5]
    property var keywords: ["Beach", "Dusk", "Golden hour"]
    property string keyword_text: ""

    ListModel {
        id: strip
        ListElement { kind: 0; line1: "A001_C002 · ISO 800"; duration: ""; extension: "JPG+CR3"; has_thumbnail: false
                      has_peaks: false; color_label: 2; rating: 3; selected: false }
        ListElement { kind: 1; line1: "A001_C003 · 25 fps"; duration: "00:12"; extension: "MOV"; has_thumbnail: false
                      has_peaks: false; color_label: 0; rating: 0; selected: true }
        ListElement { kind: 2; line1: "Interview · 48 kHz"; duration: "03:40"; extension: "WAV"; has_thumbnail: false
                      has_peaks: true; color_label: 4; rating: 5; selected: false }
    }

    readonly property var waveform: {
        const peaks = []
        for (let i = 0; i < 64; ++i) peaks.push(0.15 + 0.8 * Math.abs(Math.sin(i / 5)))
        return peaks
    }

    // The suggestions under the keyword box and one recent-values list, open for a screenshot.
    Timer {
        interval: 300
        running: true
        onTriggered: {
            const keyword_row = scene.named(keyword_entry, "keyword_box")
            keyword_row.set_input_text("Su")
            keyword_row.highlighted_suggestion = 1
            scene.named(recent_entry, "trigger").open_list()
        }
    }

    function named(item, name) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.objectName === name) return child
            const inner = named(child, name)
            if (inner) return inner
        }
        return null
    }

    ListModel {
        id: licences
        ListElement { count: ""; entry_id: "app"; licence: "All rights reserved"; name: "Reelwarden 1.0" }
        ListElement { count: ""; entry_id: "ffmpeg"; licence: "LGPL-2.1-or-later"; name: "FFmpeg 6.0" }
        ListElement { count: "212"; entry_id: "mit"; licence: ""; name: "MIT License" }
        ListElement { count: "7"; entry_id: "bsd"; licence: ""; name: "A licence whose name is far too long for its row" }
    }

    Column {
        id: content
        x: 12
        y: 12
        spacing: 16

        Heading { text: Theme.dark ? "Dark" : "Light" }

        Row {
            spacing: 32

            Column {
                spacing: 8
                BoldLabel { text: "Licences" }
                Rectangle {
                    width: 320
                    height: list.height + 8
                    radius: 6
                    color: Theme.surface
                    Column {
                        id: list
                        x: 4
                        y: 4
                        spacing: 2
                        Repeater {
                            model: licences
                            LicenceRow {
                                width: 312
                                entry_id: model.entry_id
                                entry_name: model.name
                                licence: model.licence
                                count: model.count
                                selected: index === scene.licence_choice
                                onClicked: scene.licence_choice = index
                            }
                        }
                        MoreLabel { x: 12; count: 12 }
                    }
                }
            }

            Column {
                spacing: 8
                BoldLabel { text: "Preferences" }
                Row {
                    Repeater {
                        model: [["folder", "General"], ["picture", "Templates"], ["arrow-right", "Transfers"],
                                ["cloud", "Cloud"], ["info", "Metadata"]]
                        PrefsPageTab {
                            required property var modelData
                            required property int index
                            icon: modelData[0]
                            label: modelData[1]
                            selected: index === scene.page
                            onClicked: scene.page = index
                        }
                    }
                }
                PrefsSectionTitle { width: 300; text: "Disk cache" }
                UnitNumberField { width: 300; unit: "days"; value_text: scene.days; onEdited: text => scene.days = text }
                UnitNumberField { width: 300; unit: "MB free on the cache volume"; value_text: "2048"; enabled: false }
                PrefsNote { width: 440; text: "Holds recently viewed thumbnails and previews. A larger cache browses faster; choose a smaller one if memory is tight." }
                PrefsNote { width: 440; text: "Separate names with semicolons. * matches any text."; enabled: false }
                Divider { width: 440 }
                Row {
                    spacing: 8
                    TextButton { width: 160; text: "Reset to defaults" }
                    TextButton { width: 100; text: "Remove"; enabled: false }
                }
                SkipRulesEditor {
                    width: 560
                    template: scene.skip_row
                    onEdited: row => scene.skip_row = row
                }
            }
        }

        BoldLabel { text: "Loupe" }
        Row {
            spacing: 32

            Column {
                spacing: 12
                Rectangle {
                    width: 3 * 158 + 16
                    height: 168 + 24
                    color: Theme.surface_2
                    Repeater {
                        model: strip
                        LoupeStripCell {
                            required property var model
                            index: model.index
                            kind: model.kind
                            name: model.line1
                            line1: model.line1
                            duration: model.duration
                            extension: model.extension
                            thumbnail: undefined
                            has_thumbnail: false
                            peaks: scene.waveform
                            has_peaks: model.has_peaks
                            color_label: model.color_label
                            rating: scene.card_ratings[model.index]
                            selected: model.selected
                            current_index: scene.current_card
                            onClicked: scene.current_card = index
                        }
                    }
                }
                Rectangle {
                    width: 3 * 158 + 16
                    height: 70 + 24
                    color: Theme.surface_2
                    Repeater {
                        model: strip
                        LoupeStripCell {
                            required property var model
                            index: model.index
                            kind: model.kind
                            name: model.line1
                            line1: model.line1
                            duration: model.duration
                            extension: model.extension
                            thumbnail: undefined
                            has_thumbnail: false
                            peaks: []
                            has_peaks: false
                            color_label: model.color_label
                            rating: scene.card_ratings[model.index]
                            selected: model.selected
                            compact: true
                            current_index: scene.current_card
                        }
                    }
                }
                Row {
                    spacing: 8
                    ToolbarIconButton { width: 28; height: 28; icon: "play"; label: "Play" }
                    ToolbarIconButton { width: 28; height: 28; icon: "loupe"; label: "Zoom"; active: true }
                    ToolbarIconButton { width: 28; height: 28; icon: "skip"; label: "Next"; enabled: false }
                    PlayerSlider { y: 7; width: 240; label: "Position"; value: scene.position; onChanged: v => scene.position = v }
                }
                Row {
                    spacing: 16
                    LoupeViewTab { width: 110; height: 32; icon: "picture"; label: "Picture"; selected: true }
                    LoupeViewTab { width: 100; height: 32; icon: "waveform"; label: "Audio" }
                    LoupeViewTab { width: 100; height: 32; icon: "info"; label: "Info" }
                }
                Item {
                    width: 376
                    height: 28
                    CollapsibleGroup { width: 376; title: "Histogram" }
                    HistogramModeSwitch { x: 292; y: 4; rgb: scene.rgb; onMode_changed: rgb => scene.rgb = rgb }
                }
                CollapsibleGroup { width: 376; title: "Tracks"; expanded: false }
                ZoomControl {
                    width: 360
                    labels: ["¼", "½", "¾", "1", "2", "3", "4", "5", "6", "7"]
                    current_index: scene.zoom_index
                    onIndex_changed: index => scene.zoom_index = index
                }
            }

            Column {
                width: 400
                spacing: 0
                MetadataFieldList { width: 400; index: 0; row: ({ section: "Description", expanded: true, field_count: 4, note: "" }) }
                MetadataFieldList {
                    id: keyword_entry
                    width: 400
                    index: 1
                    row: ({ section: "", shown: true, is_keywords: true, label: "Keywords", keywords: scene.keywords })
                    keyword_suggestions: ["Sunset", "Sunrise", "Summer", "Sun"]
                    keyword_input_changed: (index, text) => false
                    onKeyword_deleted: (index, at) => scene.keywords = scene.keywords.filter((word, i) => i !== at)
                }
                MetadataFieldList {
                    id: recent_entry
                    width: 400
                    index: 2
                    row: ({ section: "", shown: true, label: "Headline", value: "Low tide at dusk", lines: 1,
                            recent_values: ["Low tide at dusk", "Harbour in the morning", "Market day", "Nets", "Gulls"] })
                }
                MetadataFieldList {
                    width: 400
                    index: 3
                    row: ({ section: "", shown: true, label: "City", value: "Porto", lines: 1, pairs_with_next: true })
                    row_at: at => ({ label: "Country", value: "Portugal", lines: 1, recent_values: [] })
                }
                MetadataFieldList {
                    width: 400
                    index: 5
                    row: ({ section: "", shown: true, label: "Caption", value: "Boats drawn up on the sand while the light goes.", lines: 3 })
                }
                MetadataFieldList { width: 400; index: 6; row: ({ section: "", shown: true, label: "Flagged", value: "True", is_boolean: true }) }
                MetadataFieldList { width: 400; index: 7; row: ({ section: "Rights", expanded: false, field_count: 1, note: "" }) }
            }
        }
    }
}
