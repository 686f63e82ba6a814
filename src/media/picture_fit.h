#pragma once
// How large the program's small pictures are, and how a picture's size is fitted into a square.
#include <cstdint>
#include <utility>

namespace reelwarden::media {

// The longer side of the small pictures: the contact sheets' thumbnails, the cells' moving pictures and the
// video frames previews are taken from.
inline constexpr std::uint32_t small_picture_side = 480;

// width × height scaled so that the longer side is `box`: each side rounded half away from zero and at least
// `least_side`. Enlarges a smaller picture.
std::pair<std::uint32_t, std::uint32_t> fit_to(std::uint32_t width, std::uint32_t height, std::uint32_t box,
                                               std::uint32_t least_side = 1);

// The same, but never enlarged: a picture that fits already keeps its size (each side still at least
// `least_side`; video scalers want 2).
std::pair<std::uint32_t, std::uint32_t> fit_within(std::uint32_t width, std::uint32_t height, std::uint32_t box,
                                                   std::uint32_t least_side = 1);

}  // namespace reelwarden::media
