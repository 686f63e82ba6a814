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
    }
}
