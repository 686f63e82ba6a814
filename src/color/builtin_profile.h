#pragma once
// The four built-in RGB profiles, apart from the rest of the profiles so that the media records naming one
// (a photo's colour space) do not bring the settings with them.
#include <cstdint>

namespace reelwarden::color {

// A photo's colour-space hint names one of these, or none when its metadata leaves the space undetermined.
enum class BuiltinProfile : std::uint8_t { ProPhotoRgb = 0, AdobeRgb = 1, Srgb = 2, DisplayP3 = 3 };

}  // namespace reelwarden::color
