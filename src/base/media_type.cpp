/*
 * Folds the four media kinds into three types, and turns a tab index into the nearest type.
 */
#include "base/media_type.h"

namespace reelwarden::base {

MediaType media_type_of(MediaKind kind) {
    switch (kind) {
        case MediaKind::Raw:
        case MediaKind::Jpeg: return MediaType::Photo;
        case MediaKind::Video: return MediaType::Video;
        case MediaKind::Audio: return MediaType::Audio;
    }
    // Reached only by a value that is none of the enumerators.
    return MediaType::Photo;
}

MediaType media_type_nearest(int index) {
    return index < 0 ? MediaType::Photo : media_type_indices.at(index).value_or(MediaType::Audio);
}

}  // namespace reelwarden::base
