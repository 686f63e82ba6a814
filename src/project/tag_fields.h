#pragma once
// How ExifTool's tags ("-n" values) become the metadata fields of a media item.
#include <nlohmann/json_fwd.hpp>

#include "project/media_item.h"

namespace reelwarden::project {

// Sets the metadata fields from one file's tags: those every kind has always, the clip fields only
// for video and audio items (photos keep theirs).
void apply_tags(MediaItem& item, const nlohmann::json& tags);

// Rating, colour label, orientation, scene, take and good take from the item's XMP sidecar, read
// under the names Rating, Label, Orientation, Scene, TakeNumber and Good; absent tags change nothing
// except scene, take and good take, which become absent.
void apply_sidecar_tags(MediaItem& item, const nlohmann::json& tags);

}  // namespace reelwarden::project
