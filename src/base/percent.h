#pragma once
// Progress as a whole percentage: "Copying 42%", "Uploading 7%", "Writing… 49 %".
#include <cstdint>

namespace reelwarden::base {

// 100 × fraction cut towards zero, never below 0; not a number gives 0, and a fraction too large for the
// count gives the largest. A ten-thousandth of a percent short of a whole one counts as that one: 29 of 100
// is 29 %, though as the float it often arrives in, times 100, it is 28.99999….
std::int32_t whole_percent(double fraction);

}  // namespace reelwarden::base
