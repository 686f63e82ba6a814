/*
 * Copies an item's fields into the structures the metadata code takes; the values go by position,
 * so their order must match what ItemSlate and ExportClip expect.
 */
#include "browser_window/item_slate.h"

namespace reelwarden::browser_window {

xmp::ItemSlate item_slate(const project::MediaItem& item) {
    return {item.production, item.scene, item.take, item.reel, item.camera_label, item.note, item.circled};
}

xmp::ExportClip export_clip(const project::MediaItem& item) {
    return {item.files, item.folder, item.sidecar, item.kind, item.color_label, item_slate(item)};
}

}  // namespace reelwarden::browser_window
