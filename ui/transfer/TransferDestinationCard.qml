import QtQuick
import Reelwarden

// One destination or cloud card: the drive picture (a cloud for a cloud destination), name over detail,
// the role word over the status at the right, the bar, and the summary under it. A drive card turns its
// border and bar red on error; a cloud card never turns red, shows its bar only while an upload is partly
// done (amber while it waits for its account) and wraps its note.
Rectangle {
    id: root
    property string name
    property string detail
    property string role
    property string status
    property string summary
    property real progress
    property int state_kind
    property bool cloud: false

    readonly property bool failed: !cloud && state_kind === Tone.Error
    readonly property bool bar_shown: !cloud || (progress > 0 && progress < 1)
    readonly property real picture_width: cloud ? 40 : 59
    readonly property real picture_height: cloud ? 40 : 41
    readonly property real status_width: Math.ceil(Math.max(role_label.implicitWidth, indicator.implicitWidth))
    readonly property real header_height: Math.max(picture_height, title_column.implicitHeight,
                                                   status_column.implicitHeight)

    implicitHeight: column.implicitHeight + 32
    height: implicitHeight
    radius: 10
    color: Theme.surface_2
    border.width: 1
    border.color: failed ? Theme.danger : Theme.border

    Column {
        id: column
        x: 24
        y: 16
        width: root.width - 48
        spacing: 12
        Item {
            id: header
            objectName: "card_header"
            width: parent.width
            height: root.header_height
            Loader {
                objectName: "DrivePicture"
                active: !root.cloud
                visible: active
                y: Math.max(0, header.height - 41) / 2
                sourceComponent: DriveGlyph {}
            }
            Loader {
                objectName: "CloudPicture"
                active: root.cloud
                visible: active
                y: Math.max(0, header.height - 40) / 2
                width: 40
                height: 40
                sourceComponent: Icon { source: "cloud"; color: Theme.text_secondary }
            }
            Column {
                id: title_column
                objectName: "title_column"
                x: root.picture_width + 16
                y: (header.height - implicitHeight) / 2
                width: Math.max(0, header.width - x - 16 - root.status_width)
                BoldLabel { objectName: "card_name"; width: parent.width; text: root.name }
                RegularLabel { objectName: "card_detail"; width: parent.width; text: root.detail; color: Theme.text_secondary }
            }
            Column {
                id: status_column
                objectName: "status_column"
                x: header.width - width
                y: (header.height - implicitHeight) / 2
                width: root.status_width
                RegularLabel {
                    id: role_label
                    objectName: "card_role"
                    width: parent.width
                    text: root.role
                    color: Theme.text_secondary
                    horizontalAlignment: Text.AlignRight
                }
                StatusIndicator {
                    id: indicator
                    objectName: "card_status"
                    width: parent.width
                    height: 16
                    alignment: Qt.AlignRight
                    kind: root.state_kind
                    text: root.status
                }
            }
        }
        Loader {
            objectName: root.cloud ? "CloudUploadBar" : "DestinationBar"
            active: root.bar_shown
            visible: active
            width: parent.width
            sourceComponent: ProgressBar {
                value: root.progress
                tone: root.cloud ? (root.state_kind === Tone.Warning ? Tone.Warning : Tone.Busy)
                                 : (root.state_kind === Tone.Error ? Tone.Error : Tone.Busy)
            }
        }
        RegularLabel {
            objectName: "card_summary"
            width: parent.width
            text: root.summary
            color: Theme.text_secondary
            wrapMode: root.cloud ? Text.WordWrap : Text.NoWrap
            elide: root.cloud ? Text.ElideNone : Text.ElideRight
        }
    }
}
