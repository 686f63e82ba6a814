#include "media/picture_fit.h"

#include <algorithm>
#include <cmath>

namespace reelwarden::media {

std::pair<std::uint32_t, std::uint32_t> fit_to(std::uint32_t width, std::uint32_t height, std::uint32_t box,
                                               std::uint32_t least_side) {
    const double longest = std::max({width, height, 1u});
    // Scaled by box ÷ longest in one step, so that the longer side comes out as `box` exactly.
    const auto side = [&](std::uint32_t v) {
        return std::max(least_side, static_cast<std::uint32_t>(std::round(v * double(box) / longest)));
    };
    return {side(width), side(height)};
}

std::pair<std::uint32_t, std::uint32_t> fit_within(std::uint32_t width, std::uint32_t height, std::uint32_t box,
                                                   std::uint32_t least_side) {
    if (std::max(width, height) > box) return fit_to(width, height, box, least_side);
    return {std::max(width, least_side), std::max(height, least_side)};
}

}  // namespace reelwarden::media
