/*
 * Turns a fraction into a whole percentage, nudged up slightly before it is cut and held within
 * range.
 */
#include "base/percent.h"

#include <limits>

namespace reelwarden::base {

std::int32_t whole_percent(double fraction) {
    const double percent = fraction * 100.0 + 1e-4;
    if (!(percent > 0)) return 0;  // negative, or not a number
    // Tested before the cast, because converting a double outside the integer's range is
    // undefined.
    if (percent >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(percent);
}

}  // namespace reelwarden::base
