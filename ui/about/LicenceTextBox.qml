import QtQuick
import QtQuick.Templates as T
import Reelwarden

// An entry's licence text in its box, read as the desktop's read-only text is: a Tab stop whose caret the
// arrows, Home and End (with Ctrl, the text's ends) and Page Up and Page Down move, the box scrolling to
// keep it in view; a screen reader reads the line the caret comes to. A new text starts at its top.
Rectangle {
    id: root
    property string text

    radius: 10
    border.width: 1
    border.color: Theme.border
    color: Theme.dark ? "#141414" : "#E3E3E3"

    Flickable {
        id: view
        objectName: "text_view"
        x: 1
        y: 1
        width: parent.width - 2
        height: parent.height - 2
        clip: true
        contentWidth: width
        contentHeight: reading.height + 32
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: ScrollBar {}

        // The caret's line in view, with the box's inner margin about it.
        function reveal(line: rect) {
            const top = reading.y + line.y - 16, bottom = reading.y + line.y + line.height + 16
            if (top < contentY) contentY = Math.max(0, top)
            else if (bottom > contentY + height) contentY = Math.min(bottom, contentHeight) - height
        }

        TextEdit {
            id: reading
            objectName: "licence_text"
            x: 16
            y: 16
            width: view.width - 32
            wrapMode: TextEdit.Wrap
            readOnly: true
            selectByKeyboard: true
            cursorVisible: activeFocus
            activeFocusOnTab: true
            font.pixelSize: 12
            font.weight: 400
            font.family: "monospace"  // the system monospace font
            color: Theme.text
            selectionColor: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
            selectedTextColor: Theme.text
            // Qt draws no caret of its own in read-only text; this one shows while the text has the keyboard.
            cursorDelegate: Item {
                width: 1
                Rectangle {
                    objectName: "caret"
                    visible: reading.activeFocus
                    width: 1
                    height: parent.height
                    color: Theme.text
                }
            }
            text: root.text
            Accessible.role: Accessible.EditableText
            Accessible.name: "Licence text"
            Accessible.multiLine: true
            Accessible.readOnly: true

            onTextChanged: {
                cursorPosition = 0
                view.contentY = 0
            }
            onCursorRectangleChanged: view.reveal(cursorRectangle)
            // The text moves its caret by lines and characters; a page is the lines the box shows.
            Keys.onPressed: event => {
                const page = event.key === Qt.Key_PageDown ? 1 : event.key === Qt.Key_PageUp ? -1 : 0
                event.accepted = page !== 0
                if (page === 0) return
                const line = cursorRectangle.height
                const lines = Math.max(1, Math.floor(view.height / line))  // the whole lines the box shows
                const at = positionAt(cursorRectangle.x, cursorRectangle.y + line / 2 + page * lines * line)
                if (event.modifiers & Qt.ShiftModifier) moveCursorSelection(at)
                else cursorPosition = at
            }
        }
    }

    Loader {
        active: reading.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; radius: 10 }
    }
}
