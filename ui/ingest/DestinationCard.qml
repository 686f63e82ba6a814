import QtQuick
import Reelwarden

// A chosen destination: a cloud, folder or drive pictogram, then its name, detail and location.
Rectangle {
    id: root
    property string name
    property string detail
    property string location
    property bool is_cloud
    property bool is_folder
    property bool highlighted  // a drag the slot accepts is over it
    readonly property real inner_height: height - 32

    radius: 10
    color: highlighted ? Theme.accent_soft : Theme.surface_2
    border.width: highlighted ? 2 : 1
    border.color: highlighted ? Theme.accent : Theme.border_strong

    Item {
        x: 16
        y: 16
        width: 59
        height: root.inner_height

        Loader {
            objectName: "cloud_icon"
            active: root.is_cloud
            visible: active
            x: 5.5
            y: (root.inner_height - 48) / 2
            sourceComponent: Icon { width: 48; height: 48; source: "cloud"; color: Theme.text_secondary }
        }
        Loader {
            objectName: "drive_icon"
            active: !root.is_cloud && !root.is_folder
            visible: active
            y: (root.inner_height - 41) / 2
            sourceComponent: DriveGlyph {}
        }
        Loader {
            objectName: "folder_icon"
            active: root.is_folder && !root.is_cloud
            visible: active
            x: 7.5
            y: (root.inner_height - 44) / 2
            sourceComponent: Icon { width: 44; height: 44; source: "folder"; color: Theme.text_secondary }
        }
    }

    Column {
        x: 91
        y: 16 + (root.inner_height - height) / 2
        width: root.width - 131
        spacing: 4

        BoldLabel {
            width: parent.width
            text: root.name
        }
        RegularLabel {
            width: parent.width
            text: root.detail
            color: Theme.text_secondary
        }
        MonoText {
            width: parent.width
            text: root.location
            color: Theme.text_secondary
            elide: Text.ElideRight
        }
    }
}
