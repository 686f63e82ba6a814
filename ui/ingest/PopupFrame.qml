import QtQuick
import QtQuick.Templates as T
import QtQuick.Window
import Reelwarden

// The frame the Ingest window's popups share: a scrim over the whole window that takes every
// pointer event, and a centred card as tall as its content holding the body, a rule and an 80 px
// button row. A body taller than the window leaves the card 24 px short of its top and bottom edges
// and scrolls inside it; the button row stays. While it is open the keyboard stays inside it, as in a
// dialog: it opens on its first control and Tab goes round its own controls. Escape travels up to the
// window's key scope, whose chain closes the popup.
TabFence {
    id: root
    property real max_width: 640
    property real body_spacing: 16
    property real footer_left_padding: 32
    readonly property real card_width: Math.min(width - 48, max_width)
    readonly property real inner_width: card_width - 64
    readonly property real card_max_height: Math.max(height - 48, 0)
    // The body's children, stacked 32 px from the card's sides.
    default property alias body: body_column.data
    // The button row: items from the left and items ending at the right edge.
    property alias footer_left: footer_left_row.data
    property alias footer_right: footer_right_row.data
    // What the two rows leave between them, for a part that fills it.
    readonly property real footer_free_width: card_width - footer_left_padding - 32 - footer_right_row.width
                                              - (footer_right_row.width > 0 ? 8 : 0)
    readonly property alias card: card

    // The control that had the keyboard when the popup came: it has it again when the popup goes.
    property Item opener: null

    // Taken once the popup shows, for hidden controls take no keyboard, and once a menu that opened
    // it has closed and handed the keyboard back to the control under it.
    function take_keyboard() {
        const holder = Window.window ? Window.window.activeFocusItem : null
        if (holder && holder.activeFocusOnTab) opener = holder
        const first = root.nextItemInFocusChain(true)
        if (first && first !== root) first.forceActiveFocus(Qt.TabFocusReason)
        else root.forceActiveFocus(Qt.OtherFocusReason)
    }
    Component.onCompleted: Qt.callLater(() => { if (root) root.take_keyboard() })
    // A control of it that goes (hidden or disabled) leaves the keyboard on the frame, which takes no
    // key: its first control has it then.
    readonly property Connections holder_changes: Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            if (root.Window.window.activeFocusItem === root) Qt.callLater(() => { if (root) root.take_keyboard() })
        }
    }
    // Its host destroys it at once when it closes, while a control of it still has the keyboard.
    Component.onDestruction: if (opener && opener.visible && opener.enabled) opener.forceActiveFocus(Qt.OtherFocusReason)

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim_1
    }
    // A click or a wheel turn outside the card reaches nothing beneath and closes nothing.
    MouseArea {
        objectName: "backdrop_touch"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    PopupShadow {
        x: card.x
        y: card.y
        width: card.width
        height: card.height
        radius: 10
        shadow: Theme.shadow_card
    }

    Rectangle {
        id: card
        objectName: "card"
        x: (root.width - width) / 2
        y: (root.height - height) / 2
        width: root.card_width
        height: Math.min(body_column.height + 1 + 80, root.card_max_height)
        radius: 10
        color: Theme.surface_2
        border.width: 1
        border.color: Theme.border

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }

        Flickable {
            id: body_view
            objectName: "body_view"
            width: root.card_width
            height: Math.max(card.height - 1 - 80, 0)
            contentWidth: width
            contentHeight: body_column.height
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            T.ScrollBar.vertical: ScrollBar {}

            Column {
                id: body_column
                objectName: "body"
                width: root.card_width
                topPadding: 32
                bottomPadding: 24
                leftPadding: 32
                spacing: root.body_spacing
            }
        }

        Rectangle {
            objectName: "separator"
            y: body_view.height
            width: root.card_width
            height: 1
            color: Theme.border
        }

        Row {
            id: footer_left_row
            objectName: "footer_left"
            x: root.footer_left_padding
            y: body_view.height + 1 + 24
            height: 32
            spacing: 8
        }
        Row {
            id: footer_right_row
            objectName: "footer_right"
            x: root.card_width - 32 - width
            y: body_view.height + 1 + 24
            height: 32
            spacing: 8
        }
    }
}
