/*
 * Clamps the length into the range of std::uint64_t before the cast, because converting a double
 * outside it is undefined, then splits the seconds: 3725 gives 01:02:05.
 */
#include "base/hms_text.h"

#include <cstdint>
#include <fmt/format.h>
#include <limits>

namespace reelwarden::base {

std::string hms_text(double seconds) {
    constexpr auto largest = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t whole = 0;
    if (seconds >= static_cast<double>(largest))
        whole = largest;
    else if (seconds > 0)  // negative and NaN stay 0
        whole = static_cast<std::uint64_t>(seconds);
    return fmt::format("{:02}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
}

}  // namespace reelwarden::base
