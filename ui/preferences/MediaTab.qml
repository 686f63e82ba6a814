import QtQuick
import QtQuick.Layouts
import Reelwarden

// One media kind of the Templates page: icon, the kind's name and its folder template. A click, a
// press from the keyboard or from assistive technology makes it the kind being edited; none of
// these is an edit.
Rectangle {
    id: root
    required property int index
    required property string folder
    required property int folder_choice
    readonly property bool selected: PreferencesWindowState.template_kind === index
    readonly property string kind_name: index === 0 ? "Photos" : index === 1 ? "Video" : "Audio"

    function choose() { PreferencesWindowState.choose_template_kind(index) }

    implicitWidth: 206
    implicitHeight: 51.2
    radius: 6
    color: selected ? Theme.accent_soft : touch.containsMouse ? Theme.surface_hover : "transparent"
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTab
    Accessible.name: kind_name
    Accessible.selected: selected
    Accessible.onPressAction: choose()
    Keys.onSpacePressed: choose()
    Keys.onReturnPressed: choose()

    Loader {
        active: root.activeFocus
        sourceComponent: FocusRing { target: root; margin: 0; radius: 6 }
    }
    Icon {
        x: 12
        y: 8
        width: 16
        height: 16
        source: root.index === 0 ? "media-photo" : root.index === 1 ? "media-video" : "media-audio"
        color: root.selected ? Theme.accent : Theme.text_secondary
    }
    ColumnLayout {
        x: 40
        width: 154
        height: 51.2
        spacing: 0
        Item { Layout.fillHeight: true }
        RegularLabel {
            text: root.kind_name
            font.weight: 600
            Layout.fillWidth: true
        }
        MonoText {
            objectName: "MediaTabLine"
            text: PreferencesWindowState.media_tab_line(root.folder_choice, root.folder)
            color: Theme.text_secondary
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        Item { Layout.fillHeight: true }
    }
    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.choose()
    }
}
