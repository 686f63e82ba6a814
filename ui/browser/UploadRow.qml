import QtQuick
import QtQuick.Layouts
import Reelwarden
import "../controls/activation.js" as Activation

// One upload of the cloud-backup bar's list: kind, name and size over the cancel cross (the running
// upload only), the state glyph, the status and the progress, detail or an empty filler. A failed upload's
// reason goes on lines of its own under its status, as many as it needs: the row grows with it. A cancelled
// file whose parts the provider would not remove offers Dismiss, which leaves them there.
Item {
    id: root
    property string name
    property string size
    property string status
    property string detail
    property real progress
    property var job_id: 0
    property int kind
    property int state  // an UploadState
    property bool active
    property bool dismissable
    readonly property int tone: root.state === UploadState.Uploading ? Tone.Busy
                              : root.state === UploadState.Paused ? Tone.Warning
                              : root.state === UploadState.Failed ? Tone.Error
                              : root.state === UploadState.Uploaded ? Tone.Success : Tone.Idle
    readonly property bool busy: root.state === UploadState.Uploading || root.state === UploadState.Paused
    readonly property bool failed_with_reason: root.state === UploadState.Failed && root.detail !== ""

    height: failed_with_reason ? reason.y + reason.implicitHeight + 8 : 60

    Rectangle {
        objectName: "UploadRowBackground"
        width: root.width - 12
        height: root.height
        radius: 6
        color: root.state === UploadState.Uploading ? Theme.accent_soft
             : root.state === UploadState.Paused ? Theme.surface_hover : "transparent"
    }
    ColumnLayout {
        x: 8
        y: 8
        width: root.width - 28
        height: 44
        spacing: 4
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Layout.preferredHeight: 20
            Icon {
                objectName: "UploadRowKind"
                source: root.kind === MediaType.Video ? "video" : root.kind === MediaType.Audio ? "waveform" : "picture"
                color: Theme.text_secondary
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
            }
            MonoText {
                text: root.name
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                Layout.fillWidth: true
            }
            MonoText {
                text: root.size
                color: Theme.text_secondary
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignRight
            }
        }
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Layout.preferredHeight: 20
            Item {
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
                Loader {
                    objectName: "CancelUploadButton"
                    active: root.active
                    sourceComponent: Rectangle {
                        id: cancel_button
                        width: 16
                        height: 16
                        radius: 4
                        color: cancel_area.containsMouse ? Theme.surface_hover : "transparent"
                        Accessible.role: Accessible.Button
                        Accessible.name: "Cancel upload"
                        Accessible.onPressAction: UploadsPanelState.cancel_uploads(root.job_id)
                        activeFocusOnTab: true
                        Keys.onPressed: event => {
                            if (Activation.activates(event)) UploadsPanelState.cancel_uploads(root.job_id)
                        }
                        Icon {
                            x: 2
                            y: 2
                            width: 12
                            height: 12
                            source: "cross"
                            color: cancel_area.containsMouse ? Theme.danger : Theme.text_secondary
                        }
                        MouseArea {
                            id: cancel_area
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: UploadsPanelState.cancel_uploads(root.job_id)
                        }
                        Loader {
                            active: cancel_button.activeFocus
                            visible: active
                            sourceComponent: FocusRing { target: cancel_button; margin: 2; radius: 6 }
                        }
                    }
                }
            }
            StateGlyph {
                objectName: "UploadRowGlyph"
                tone: root.tone
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
            }
            RegularLabel {
                objectName: "UploadRowStatus"
                text: root.status
                color: StateColors.state_color(root.tone)
            }
            Loader {
                objectName: "UploadRowProgress"
                active: root.busy
                visible: active
                Layout.fillWidth: true
                Layout.preferredHeight: 6
                sourceComponent: ProgressBar {
                    value: root.progress
                    tone: root.state === UploadState.Paused ? Tone.Warning : Tone.Busy
                }
            }
            Loader {
                objectName: "UploadRowDetail"
                active: root.detail !== "" && !root.failed_with_reason
                visible: active
                Layout.fillWidth: true
                sourceComponent: RegularLabel {
                    text: root.detail
                    color: Theme.text_secondary
                }
            }
            Item {
                objectName: "UploadRowFiller"
                visible: !root.busy && (root.detail === "" || root.failed_with_reason)
                Layout.fillWidth: visible
            }
            Loader {
                objectName: "UploadRowDismiss"
                active: root.dismissable
                visible: active
                Layout.preferredHeight: 20
                sourceComponent: Rectangle {
                    id: dismiss_button
                    implicitWidth: dismiss_label.implicitWidth + 12
                    implicitHeight: 20
                    radius: 4
                    color: dismiss_area.containsMouse ? Theme.surface_hover : "transparent"
                    Accessible.role: Accessible.Button
                    Accessible.name: "Dismiss"
                    Accessible.description: "Leave the parts of " + root.name + " in the bucket"
                    Accessible.onPressAction: dismiss()
                    activeFocusOnTab: true
                    Keys.onPressed: event => {
                        if (Activation.activates(event)) dismiss()
                    }
                    // The row goes with its job: the keyboard moves on to the next control first, rather than
                    // being left on nothing.
                    function dismiss() {
                        if (activeFocus) {
                            const next = nextItemInFocusChain(true)
                            if (next && next !== dismiss_button) next.forceActiveFocus(Qt.TabFocusReason)
                        }
                        UploadsPanelState.dismiss_abort(root.job_id)
                    }
                    RegularLabel {
                        id: dismiss_label
                        anchors.centerIn: parent
                        text: "Dismiss"
                        color: dismiss_area.containsMouse ? Theme.accent_text : Theme.accent
                        Accessible.ignored: true
                    }
                    MouseArea {
                        id: dismiss_area
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: dismiss_button.dismiss()
                    }
                    Loader {
                        active: dismiss_button.activeFocus
                        visible: active
                        sourceComponent: FocusRing { target: dismiss_button; margin: 2; radius: 6 }
                    }
                }
            }
        }
    }
    RegularLabel {
        id: reason
        objectName: "UploadRowReason"
        visible: root.failed_with_reason
        x: 8 + 48
        y: 56
        width: root.width - 28 - 48
        wrapMode: Text.Wrap
        elide: Text.ElideNone
        verticalAlignment: Text.AlignTop
        color: Theme.text_secondary
        text: root.failed_with_reason ? root.detail : ""
    }
    Rectangle {
        objectName: "UploadRowSeparator"
        x: 8
        y: root.height - 1
        width: root.width - 28
        height: 1
        visible: !root.busy
        color: Theme.border
    }
}
