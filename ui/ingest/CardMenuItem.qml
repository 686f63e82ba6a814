import QtQuick
import QtQuick.Templates as T
import Reelwarden

// One entry of a card menu. The check mark is the host's `marked`, never toggled by the entry
// itself, so it follows the state while the menu is open. An entry not shown is disabled and off the
// accessibility tree, so that neither the menu's keys nor a screen reader reach it.
T.MenuItem {
    id: root
    property string glyph        // pictogram before the text
    property bool markable
    property bool marked
    property bool shown: true  // the entry's condition: a hidden entry takes no room
    property bool usable: true  // false greys a shown entry out

    visible: shown
    enabled: shown && usable
    Accessible.ignored: !shown
    implicitWidth: 232
    implicitHeight: shown ? 28 : 0
    height: implicitHeight
    padding: 0
    hoverEnabled: true  // not left to the platform's hint: the highlight follows the pointer everywhere
    Accessible.checkable: markable
    Accessible.checked: marked
    // The menu keeps the last entry the pointer was on highlighted; leaving it clears the highlight.
    onHoveredChanged: if (!hovered && highlighted && menu) menu.currentIndex = -1

    background: Rectangle {
        radius: 4
        color: root.enabled && root.highlighted ? StylePalette.highlight_soft : "transparent"
    }
    indicator: Icon {
        x: 8
        y: 6
        visible: root.markable && root.marked
        source: "tick"
        color: root.enabled ? Theme.text : Theme.text_disabled
    }
    contentItem: Item {
        Icon {
            x: 30
            y: 6
            visible: root.glyph !== ""
            source: root.glyph
            color: root.enabled ? Theme.text : Theme.text_disabled
        }
        RegularLabel {
            x: root.glyph === "" ? 30 : 54
            width: Math.max(root.width - x - (root.subMenu ? 28 : 12), 0)
            height: 28
            text: root.text
            color: root.enabled ? Theme.text : Theme.text_disabled
            Accessible.ignored: true
        }
        Icon {
            x: root.width - 24
            y: 6
            visible: root.subMenu !== null
            rotation: -90
            source: "chevron-down"
            color: Theme.text_secondary
        }
    }
}
