#pragma once
// A length of time as clocks show it: "01:02:05".
#include <string>

namespace reelwarden::base {

// "HH:MM:SS" of the whole seconds in `seconds`, hours not wrapped ("100:00:00"); a negative or NaN length
// reads "00:00:00", and one beyond the largest count of seconds reads as that count.
std::string hms_text(double seconds);

}  // namespace reelwarden::base
