#pragma once
// What the windows sort media into: raw and JPEG files are both photos.
#include <array>
#include <cstddef>
#include <cstdint>

#include "base/index_table.h"
#include "base/media_kind.h"

namespace reelwarden::base {

enum class MediaType : std::uint8_t { Photo, Video, Audio };
MediaType media_type_of(MediaKind kind);

// Every type in the order of its value: what holds one thing per type is an array indexed by the type's place.
inline constexpr std::array all_media_types{MediaType::Photo, MediaType::Video, MediaType::Audio};
constexpr std::size_t media_type_place(MediaType type) { return static_cast<std::size_t>(type); }

// The member of a record that holds one of a thing per type (`photos`, `video`, `audio`) for `type`.
template <typename PerType>
auto& of_type(PerType& each, MediaType type) {
    switch (type) {
        case MediaType::Photo: break;
        case MediaType::Video: return each.video;
        case MediaType::Audio: return each.audio;
    }
    return each.photos;
}

// The windows' ints for the types: 0 photos, 1 video, 2 audio.
inline constexpr IndexTable media_type_indices{MediaType::Photo, MediaType::Video, MediaType::Audio};
// The type of a kind tab's index; an index past either end gives the nearest type.
MediaType media_type_nearest(int index);

}  // namespace reelwarden::base
