#pragma once
// One row of the cloud-backup bar's uploads list.
#include <QObject>
#include <QString>

#include "ui/uploads/upload_state_enum.h"

namespace reelwarden::ui::uploads {

struct UploadRow {
    Q_GADGET
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString size MEMBER size)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(float progress MEMBER progress)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(int kind MEMBER kind)
    Q_PROPERTY(int state MEMBER state)
    Q_PROPERTY(bool active MEMBER active)
    Q_PROPERTY(bool dismissable MEMBER dismissable)
public:
    QString detail;
    QString name;
    QString size;
    QString status;
    float progress = 0.0F;  // 0 to 1
    // The whole job id: QML numbers hold it exactly, and a cancel must reach this job and no other.
    qint64 id = 0;
    int kind = 3;                      // a MediaType (ui/media_type_enum.h), Other for any other file
    int state = UploadState::Waiting;  // an UploadState
    bool active = false;
    bool dismissable = false;  // a refused abort, `id` its cancelled job's: the user may leave its parts be
    bool operator==(const UploadRow&) const = default;
};

}  // namespace reelwarden::ui::uploads
