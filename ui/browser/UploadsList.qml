import QtQuick
import QtQuick.Controls
import Reelwarden

// The uploads of the selected tab, one 60 px row each.
ListView {
    id: root
    clip: true
    model: UploadsPanelState.rows
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.List
    ScrollBar.vertical: ScrollBar {}
    delegate: UploadRow {
        required property var model
        width: root.width
        name: model.name
        size: model.size
        status: model.status
        detail: model.detail
        progress: model.progress
        job_id: model.id
        kind: model.kind
        state: model.state
        active: model.active
        dismissable: model.dismissable
    }
}
