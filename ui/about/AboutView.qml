import QtQuick
import QtQuick.Templates as T
import Reelwarden

// The content of the About window: header, copyright, disclaimer, tools, toolkit, buttons. Shorter
// than it asks (a small screen at a large scale), the texts scroll above the buttons, which stay.
Item {
    id: root
    property AboutWindowState window_state
    readonly property color secondary: Theme.text_secondary

    implicitWidth: 560
    implicitHeight: main_column.y + main_column.height + 1 + 64

    Flickable {
        id: scroll
        objectName: "AboutScroll"
        width: root.width
        height: Math.max(0, root.height - 1 - 64)
        contentWidth: width
        contentHeight: main_column.y + main_column.height
        interactive: contentHeight > height
        clip: interactive
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: ScrollBar {}
        FocusInView { flickable: scroll; content: scroll.contentItem }

        Column {
            id: main_column
            x: 40
            y: 24
            width: 480

            // header
            Column {
                width: parent.width
                spacing: 8
                bottomPadding: 16
                Item {
                    width: parent.width
                    height: 96
                    AppMark { x: 192; width: 96; height: 96 }
                }
                Heading {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.window_state.app_name
                }
                RegularLabel {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    color: root.secondary
                    text: "Version " + root.window_state.version
                }
                Item {
                    width: parent.width
                    height: build_row.height
                    Row {
                        id: build_row
                        x: Math.round((parent.width - width) / 2)
                        spacing: 12
                        MonoText {
                            anchors.verticalCenter: parent.verticalCenter
                            color: root.secondary
                            verticalAlignment: Text.AlignVCenter
                            text: "Build " + root.window_state.build_line
                        }
                        IconButton {
                            icon: "copy"
                            label: "Copy the build line"
                            onClicked: root.window_state.copy_build_line()
                        }
                        Loader {
                            objectName: "copied_note"
                            active: root.window_state.copied
                            visible: active
                            anchors.verticalCenter: parent.verticalCenter
                            sourceComponent: SmallLabel { text: "Copied" }
                        }
                    }
                }
            }
            Divider { width: parent.width }
            AboutSection {
                title: "Copyright"
                RegularLabel {
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: root.window_state.maker_line
                }
                RegularLabel {
                    width: parent.width
                    wrapMode: Text.WordWrap
                    color: root.secondary
                    text: root.window_state.copyright_line
                }
                RegularLabel {
                    visible: root.window_state.website !== ""
                    width: parent.width
                    wrapMode: Text.WordWrap
                    color: root.secondary
                    text: "For suggestions, tips and latest versions, go to:"
                }
                LinkText {
                    objectName: "website_link"
                    visible: root.window_state.website !== ""
                    width: implicitWidth
                    height: implicitHeight
                    text: root.window_state.website
                    onClicked: root.window_state.open_link(root.window_state.website)
                }
            }
            Divider { width: parent.width }
            AboutSection {
                title: "Provided as is"
                RegularLabel {
                    width: parent.width
                    wrapMode: Text.WordWrap
                    color: root.secondary
                    text: root.window_state.disclaimer
                }
            }
            Divider { width: parent.width }
            AboutSection {
                title: "Tools"
                Repeater {
                    model: root.window_state.tools
                    delegate: AboutToolRow {
                        required property var model
                        objectName: "tool_row_" + model.index
                        width: 480
                        tool: model
                        onOpen_metadata_prefs: root.window_state.open_metadata_prefs()
                    }
                }
                SmallLabel {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.WordWrap
                    text: "Versions shown here are the ones the app is actually running."
                }
            }
            Divider { width: parent.width }
            AboutSection {
                title: "Built with"
                RegularLabel {
                    width: parent.width
                    text: root.window_state.built_with
                }
            }
        }
    }

    Rectangle {
        y: scroll.height
        width: root.width
        height: 1
        color: Theme.border
    }

    Item {
        objectName: "AboutFooter"
        y: scroll.height + 1
        width: root.width
        height: 64
        PushButton {
            x: 40
            y: 16
            text: "Licences…"
            onClicked: root.window_state.show_licences()
        }
        PushButton {
            id: close_button
            x: root.width - 40 - width
            y: 16
            kind: "primary"
            text: "Close"
            onClicked: root.window_state.close()
        }
    }
}
