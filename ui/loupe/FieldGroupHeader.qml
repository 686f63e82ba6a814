import QtQuick
import Reelwarden
import "../controls/activation.js" as Activation

// The 34 px header of a group of the sidecar editor's fields: a chevron turned while closed, the
// title and, at the right, the group's note or its number of fields. A click, or Space or Enter while
// it has the focus, asks through `toggled`; the owner opens or closes the group.
Rectangle {
    id: root
    property string title
    property bool expanded
    property int field_count
    property string count_text
    signal toggled()

    readonly property string shown_count: count_text !== "" ? count_text
                                        : field_count === 1 ? "1 field" : field_count + " fields"

    implicitWidth: 48 + Math.ceil(title_text.implicitWidth) + Math.ceil(count.implicitWidth)
    implicitHeight: 34
    height: 34
    radius: 4
    color: touch.containsMouse ? Theme.surface_hover
                               : Qt.rgba(Theme.surface_hover.r, Theme.surface_hover.g, Theme.surface_hover.b, 0.6)

    // Reported expandable, and expanded or collapsed (Qt's Accessible has no such state of its own).
    readonly property bool accessible_expanded: expanded
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: root.toggled()
    activeFocusOnTab: true
    Keys.onPressed: event => { if (Activation.activates(event)) root.toggled() }

    Icon {
        objectName: "chevron"
        x: 8
        y: 11
        width: 12
        height: 12
        rotation: root.expanded ? 0 : -90
        source: "chevron-down"
        color: Theme.text_secondary
    }

    BoldLabel {
        id: title_text
        x: 28
        width: Math.max(0, root.width - 28 - 8 - count.width - 12)
        height: 34
        verticalAlignment: Text.AlignVCenter
        text: root.title
    }

    SmallLabel {
        id: count
        x: root.width - 12 - width
        width: Math.ceil(implicitWidth)
        height: 34
        verticalAlignment: Text.AlignVCenter
        text: root.shown_count
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.toggled()
    }

    Loader {
        active: root.activeFocus
        visible: active
        sourceComponent: FocusRing { target: root; margin: 2; radius: 6 }
    }
}
