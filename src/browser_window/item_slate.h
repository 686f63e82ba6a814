#pragma once
// What the browser hands the metadata code of one item: the slate its own file carries, and the clip
// the metadata export reads.
#include "project/media_item.h"
#include "xmp/field_changes.h"
#include "xmp/metadata_csv.h"

namespace reelwarden::browser_window {

xmp::ItemSlate item_slate(const project::MediaItem& item);

xmp::ExportClip export_clip(const project::MediaItem& item);

}  // namespace reelwarden::browser_window
