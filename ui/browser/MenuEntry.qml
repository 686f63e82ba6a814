import QtQuick
import QtQuick.Templates as T
import Reelwarden

// One entry of a menu: a check mark column, the title and, at the right, its shortcut's text.
// Highlighted under the pointer or keyboard; Return, Enter or Space chooses the highlighted entry;
// a disabled entry is greyed and cannot be chosen. A choice shows `chosen` as its check mark and
// reports it checked from the start; the host stores the choice (a click toggles the entry's own
// state, which goes straight back to `chosen`, so the host's binding stays).
T.MenuItem {
    id: root
    property string shortcut_text
    property bool choice
    property bool chosen
    readonly property color text_color: enabled ? Theme.text : Theme.text_disabled

    implicitWidth: 28 + Math.ceil(title.implicitWidth) + 24
                   + (shortcut_text === "" ? 0 : Math.ceil(shortcut_label.implicitWidth) + 8) + 12
    implicitHeight: 28
    width: ListView.view ? ListView.view.width : implicitWidth
    hoverEnabled: true
    // The button's own state: Qt Quick hands it to assistive technology over any Accessible value.
    checkable: choice
    checked: choice && chosen
    onToggled: checked = Qt.binding(() => root.choice && root.chosen)
    Accessible.name: text
    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter) return
        event.accepted = true
        if (root.enabled && !event.isAutoRepeat) root.clicked()
    }

    contentItem: Item {
        Icon {
            x: 8
            y: 6
            visible: root.choice && root.chosen
            source: "tick"
            color: root.text_color
        }
        RegularLabel {
            id: title
            x: 28
            height: 28
            text: root.text
            color: root.text_color
            Accessible.ignored: true
        }
        RegularLabel {
            id: shortcut_label
            x: root.width - width - 12
            height: 28
            visible: root.shortcut_text !== ""
            text: root.shortcut_text
            color: Theme.text_secondary
            Accessible.ignored: true
        }
    }
    background: Rectangle {
        radius: 4
        color: root.highlighted && root.enabled ? StylePalette.highlight_soft : "transparent"
    }
}
