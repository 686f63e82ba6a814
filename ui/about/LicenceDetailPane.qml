import QtQuick
import QtQuick.Templates as T
import Reelwarden
import "../controls/scroll_keys.js" as ScrollKeys

// The selected entry: title, description, its components (or, for the toolkit, how it is licensed),
// the licence text that scrolls in its box, and the note.
Item {
    id: root
    property LicencesWindowState window_state
    readonly property LicencesWindowState s: window_state
    readonly property real inner_width: width - 64
    readonly property bool plain: Math.abs(s.detail_variant) < 0.000001
    readonly property bool toolkit: Math.abs(s.detail_variant - 1) < 0.000001

    Column {
        id: top_parts
        x: 32
        y: 32
        width: root.inner_width
        spacing: 12

        BoldLabel {
            width: parent.width
            font.pixelSize: 18  // 17.6 rounded: Qt sizes fonts in whole pixels
            text: root.s.detail_title
        }
        Loader {
            objectName: "description_part"
            active: root.s.detail_description !== ""
            visible: active
            width: parent.width
            sourceComponent: RegularLabel {
                width: top_parts.width
                wrapMode: Text.WordWrap
                color: Theme.text_secondary
                text: root.s.detail_description
            }
        }
        Loader {
            objectName: "collapsed_part"
            active: root.plain && root.s.detail_components.length > 0 && !root.s.detail_all_components_shown
            visible: active
            width: parent.width
            sourceComponent: CollapsedComponentList {
                width: top_parts.width
                components: root.s.detail_components
                more_count: root.s.detail_more_count
                onShow_all: root.s.show_all_components()
            }
        }
        Loader {
            objectName: "expanded_part"
            active: root.plain && root.s.detail_all_components_shown
            visible: active
            width: parent.width
            sourceComponent: ExpandedComponentList {
                width: top_parts.width
                components: root.s.detail_components
            }
        }
        Loader {
            objectName: "card_part"
            active: root.toolkit
            visible: active
            width: parent.width
            sourceComponent: ToolkitLicenceCard {
                width: top_parts.width
                licence: root.s.toolkit_licence
                note: root.s.toolkit_note
                terms: root.s.toolkit_terms
                onOpen: address => root.s.open_link(address)
            }
        }
        Loader {
            objectName: "options_part"
            active: root.toolkit
            visible: active
            width: parent.width
            sourceComponent: LicencesToolkitOptions { width: top_parts.width }
        }
    }

    Rectangle {
        id: text_box
        objectName: "text_box"
        x: 32
        y: top_parts.y + top_parts.height + 12
        width: root.inner_width
        height: Math.max(0, (note.active ? note.y - 12 : root.height - 32) - y)
        radius: 10
        border.width: 1
        border.color: Theme.border
        color: Theme.dark ? "#141414" : "#E3E3E3"

        Flickable {
            id: text_view
            x: 1
            y: 1
            width: parent.width - 2
            height: parent.height - 2
            clip: true
            contentWidth: width
            contentHeight: licence_text.height + 32
            boundsBehavior: Flickable.StopAtBounds
            T.ScrollBar.vertical: ScrollBar {}
            // A Tab stop that reads the text and scrolls it by keys.
            activeFocusOnTab: true
            Keys.onPressed: event => ScrollKeys.scroll(text_view, event, 40)
            Accessible.role: Accessible.StaticText
            Accessible.name: "Licence text"
            Accessible.description: licence_text.text
            Accessible.focusable: true
            // a newly shown entry starts at its top
            Connections {
                target: root.s
                function onDetail_textChanged() { text_view.contentY = 0 }
            }

            MonoText {
                id: licence_text
                x: 16
                y: 16
                width: text_view.width - 32
                wrapMode: Text.Wrap
                clip: false
                text: root.s.detail_text
            }
        }
        Loader {
            active: text_view.activeFocus
            visible: active
            sourceComponent: FocusRing { target: text_box; radius: 10 }
        }
    }

    Loader {
        id: note
        objectName: "note_part"
        active: root.s.detail_note !== ""
        visible: active
        x: 32
        y: root.height - 32 - height
        width: root.inner_width
        sourceComponent: SmallLabel {
            width: root.inner_width
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.WordWrap
            text: root.s.detail_note
        }
    }
}
