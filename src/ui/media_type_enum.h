#pragma once
// The media types as QML names them (`MediaType.Video`): what a window's cell, row or tab shows.
#include <QObject>
#include <QQmlEngine>

#include "base/media_type.h"

namespace reelwarden::ui::media_type_enum {
Q_NAMESPACE
QML_NAMED_ELEMENT(MediaType)

// Other: a file of no media type, as an upload's sidecar or transfer log.
enum MediaType { Photo, Video, Audio, Other };
Q_ENUM_NS(MediaType)

constexpr MediaType of(base::MediaType type) {
    switch (type) {
        case base::MediaType::Photo: break;
        case base::MediaType::Video: return Video;
        case base::MediaType::Audio: return Audio;
    }
    return Photo;
}

}  // namespace reelwarden::ui::media_type_enum
