#pragma once
// The state of one upload of the cloud-backup bar's list as QML names it (`UploadState.Paused`).
#include <QObject>
#include <QQmlEngine>

namespace reelwarden::ui::uploads::upload_state_enum {
Q_NAMESPACE
QML_NAMED_ELEMENT(UploadState)

enum UploadState { Waiting, Uploading, Paused, Failed, Uploaded };
Q_ENUM_NS(UploadState)

}  // namespace reelwarden::ui::uploads::upload_state_enum

namespace reelwarden::ui::uploads {
using upload_state_enum::UploadState;
}  // namespace reelwarden::ui::uploads
