// ICC profiles from outside: a profile file chosen in the settings, a profile embedded in a picture that
// its pixels are converted from, and a display's profile they are converted to.
#include <array>

#include "color/icc_limits.h"
#include "color/manager.h"
#include "color/profiles.h"
#include "fuzz_input.h"

namespace {

// A few pixels converted as a thumbnail's are, with the profile as the picture's or as the display's.
void convert_with(std::string_view profile, bool as_display) {
    using namespace reelwarden::color;
    std::optional<ProfileBytes> display;
    if (as_display) display = std::make_shared<const std::string>(profile);
    ColorManager manager(ColorManager::Config{.default_profile = BuiltinProfile::Srgb, .display_profile = display},
                         [] { return std::optional<std::string>(); });
    std::array<std::uint8_t, 4 * 2 * 3> pixels{0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 255};
    color_manage_pixels(manager, pixels, 4, 2, as_display ? std::nullopt : std::optional(profile), std::nullopt,
                        ColorPurpose::Thumbnails);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace reelwarden;
    const std::string_view bytes = fuzz::as_text(data, size);
    const auto file = fuzz::scratch_folder() / "display.icc";
    fuzz::write_file(file, bytes);
    if (const auto loaded = color::load_icc_profile(file)) {
        fuzz::expect(loaded->bytes == bytes, "a loaded profile keeps the file's bytes");
        fuzz::expect(!loaded->name.empty(), "a loaded profile has a name");
    }
    if (color::icc_limit_exceeded(bytes))
        fuzz::expect(!color::parse_icc_profile(bytes), "a profile past the limits is refused");
    convert_with(bytes, false);
    convert_with(bytes, true);
    return 0;
}
