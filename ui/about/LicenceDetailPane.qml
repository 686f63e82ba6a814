import QtQuick
import Reelwarden

// The selected entry: title, description, its components (or, for the toolkit, how it is licensed),
// the licence text in its box, and the note.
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

    LicenceTextBox {
        objectName: "text_box"
        x: 32
        y: top_parts.y + top_parts.height + 12
        width: root.inner_width
        height: Math.max(0, (note.active ? note.y - 12 : root.height - 32) - y)
        text: root.s.detail_text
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
