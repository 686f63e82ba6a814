import QtQuick
import QtQuick.Templates as T
import QtQuick.Window
import Reelwarden

// A message or a confirmation over its owner's window: the level's icon, the title, the text, and OK
// alone or a confirming button with "Cancel". Escape and the window's close button answer Cancel.
Window {
    id: root
    property int level: MessageLevel.Information
    property string heading             // the title, also in the title bar
    property string message             // "\n\n" separates paragraphs
    property string confirm_label       // empty: OK alone
    property int frame_height: 0        // the window manager's title bar and borders, top and bottom
    readonly property bool confirms: confirm_label !== ""
    signal answered(int kind)           // 0 OK, 1 the confirming button, 2 Cancel

    // As tall as the texts at this width need, worked out from the texts themselves (a positioner's size
    // would come only with the first frame, after the window manager took the first size), and no taller
    // than the free area of the screen: a longer text scrolls above the buttons, which always show.
    readonly property real texts_height: title_text.implicitHeight + 10 + message_text.implicitHeight
    readonly property real wanted_height: 24 + texts_height + 36 + 32 + 24
    readonly property real free_height: Screen.desktopAvailableHeight - frame_height
    readonly property real fitted_height: Math.ceil(free_height > 0 ? Math.min(wanted_height, free_height)
                                                                    : wanted_height)

    title: heading
    flags: Qt.Dialog
    modality: Qt.WindowModal
    color: Theme.window_background
    width: 460
    height: fitted_height
    minimumWidth: 460
    maximumWidth: 460
    minimumHeight: fitted_height
    maximumHeight: fitted_height

    onClosing: close => root.answered(2)

    // The window opens with the keyboard on its first button, "Cancel" where it asks: Return then
    // presses the button that shows the focus.
    KeyScopeKeeper { scope: keys }

    FocusScope {
        id: keys
        anchors.fill: parent
        focus: true
        Keys.onEscapePressed: root.answered(2)
        Keys.onReturnPressed: root.answered(root.confirms ? 1 : 0)
        Keys.onEnterPressed: root.answered(root.confirms ? 1 : 0)
        Keys.onUpPressed: texts.contentY = Math.max(0, texts.contentY - 40)
        Keys.onDownPressed: texts.contentY = Math.max(0, Math.min(texts.contentHeight - texts.height, texts.contentY + 40))

        Icon {
            id: icon
            x: 24
            y: 24
            width: 32
            height: 32
            source: root.level === MessageLevel.Error ? "circled-cross" : root.level === MessageLevel.Warning ? "warning" : "info"
            color: root.level === MessageLevel.Error ? Theme.danger : root.level === MessageLevel.Warning ? Theme.warning
                 : Theme.accent
        }

        Flickable {
            id: texts
            objectName: "texts"
            x: icon.x + icon.width + 16
            y: 24
            width: root.width - x - 24
            height: Math.max(0, buttons.y - 36 - y)
            contentWidth: width
            contentHeight: root.texts_height
            clip: contentHeight > height
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            T.ScrollBar.vertical: ScrollBar {}

            BoldLabel {
                id: title_text
                width: texts.width
                text: root.heading
                font.pixelSize: 15
                wrapMode: Text.Wrap
                elide: Text.ElideNone
            }

            BodyText {
                id: message_text
                objectName: "message_text"
                y: title_text.implicitHeight + 10
                width: texts.width
                text: root.message
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                lineHeight: 1.15
            }
        }

        Row {
            id: buttons
            objectName: "buttons"
            anchors.right: parent.right
            anchors.rightMargin: 24
            y: root.height - 24 - 32
            spacing: 8

            // The button that opens with the keyboard reads the message with it, which the texts above,
            // no Tab stops, never would.
            PushButton {
                objectName: "cancel_button"
                visible: root.confirms
                enabled: root.confirms
                focus: root.confirms
                text: "Cancel"
                Accessible.description: root.confirms ? root.message : ""
                onClicked: root.answered(2)
            }
            PushButton {
                objectName: "confirm_button"
                kind: "primary"
                focus: !root.confirms
                text: root.confirms ? root.confirm_label : "OK"
                Accessible.description: root.confirms ? "" : root.message
                onClicked: root.answered(root.confirms ? 1 : 0)
            }
        }
    }
}
