import QtQuick
import QtQuick.Layouts
import Reelwarden

// Templates: the media kinds as tabs on the left, the chosen kind's template on the right with its
// presets, the wide template editor and the skip rules. An edit goes into the edited row, then into
// its kind's row of the list, then is reported once.
Item {
    id: page
    readonly property var state: PreferencesWindowState

    function take(row) {
        page.state.edited_template = row
        page.state.keep_edited_template()
        page.state.setting_edited()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            objectName: "MediaKinds"
            Layout.preferredWidth: 230
            Layout.fillHeight: true
            Layout.topMargin: 24
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 12
            spacing: 4
            RegularLabel {
                text: "Media templates"
                color: Theme.text_secondary
                Layout.preferredHeight: implicitHeight + 8
                Layout.fillWidth: true
            }
            Repeater {
                model: page.state.template_rows
                MediaTab {
                    objectName: "MediaTab" + index
                    Layout.preferredWidth: 206
                    Layout.preferredHeight: 51.2
                }
            }
            Item { Layout.fillHeight: true }
        }
        Rectangle {
            objectName: "ColumnDivider"
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            Layout.maximumHeight: page.height  // never into the window's footer
            color: Theme.border
        }
        ColumnLayout {
            objectName: "TemplateContent"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 24
            Layout.bottomMargin: 24
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            Layout.maximumHeight: page.height
            // 12, not 16: with the wide editor's token rows the column is otherwise 20 px taller than the
            // page, whose height the window fixes.
            spacing: 12
            RowLayout {
                spacing: 16
                Layout.fillWidth: true
                ColumnLayout {
                    spacing: 4
                    Layout.alignment: Qt.AlignTop
                    BoldLabel {
                        objectName: "KindTitle"
                        text: page.state.template_kind_title
                        font.pixelSize: 15
                    }
                    SmallText {
                        objectName: "KindDescription"
                        text: page.state.template_kind_description
                        wrapMode: Text.NoWrap
                    }
                }
                PresetPicker {
                    objectName: "Presets"
                    template: page.state.edited_template
                    media_kind: page.state.template_kind
                    Layout.fillWidth: true
                    onEdited: row => page.take(row)
                }
            }
            TemplateEditorPanel {
                objectName: "TemplateEditor"
                template: page.state.edited_template
                kind: page.state.template_kind
                project: page.state.template_project
                wide: true
                Layout.fillWidth: true
                onEdited: row => page.take(row)
            }
            Divider {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
            }
            SkipRulesEditor {
                objectName: "SkipRules"
                template: page.state.edited_template
                Layout.fillWidth: true
                onEdited: row => page.take(row)
            }
            Item { Layout.fillHeight: true }
            SmallText {
                text: "Project name is set per ingest on the Ingest window."
                Layout.fillWidth: true
            }
        }
    }
}
