import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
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
            // 230 with its margins; its long template lines are elided, not given the page's width.
            Layout.preferredWidth: 206
            Layout.maximumWidth: 206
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
        // The chosen kind's template, stacked from the top as tall as its parts ask; the note sits at the
        // bottom of a taller page, and a shorter page scrolls rather than draw one part over another.
        Flickable {
            id: scroll
            objectName: "TemplateScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumHeight: page.height
            // Never narrower than at the window's own size: a narrower page (a large scale on a small
            // screen) scrolls sideways too rather than squeeze one part over another.
            readonly property real content_width: Math.max(width - 64, 745)
            contentWidth: content_width + 64
            contentHeight: Math.max(height, content.implicitHeight + 48)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height || contentWidth > width
            T.ScrollBar.vertical: ScrollBar { id: down_bar }
            // Placed by the page, so that it leaves the corner to the other bar.
            T.ScrollBar.horizontal: ScrollBar {
                parent: page
                x: scroll.x
                y: scroll.y + scroll.height - height
                width: scroll.width - (down_bar.visible ? down_bar.width : 0)
            }

            // A control that takes the keyboard outside the shown part is scrolled into view.
            FocusInView { flickable: scroll; content: content }

            ColumnLayout {
                id: content
                objectName: "TemplateContent"
                x: 32
                y: 24
                width: scroll.content_width
                height: scroll.contentHeight - 48
                spacing: 16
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
                    objectName: "ProjectNote"
                    text: "Project name is set per ingest on the Ingest window."
                    Layout.fillWidth: true
                }
            }
        }
    }
}
