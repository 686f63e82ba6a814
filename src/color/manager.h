#pragma once
// The process's colour state: the default profile, the display's profile, the two colour-management
// switches and the transforms made so far; and the conversion of pixels into the display's colour space.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>

#include "color/profiles.h"
#include "color/transform_cache.h"
#include "settings/settings.h"

namespace reelwarden::color {

enum class ColorPurpose : std::uint8_t { Thumbnails = 0, Previews = 1 };

// Reads the display's profile; none when it is unknown.
using DisplayProfileReader = std::function<std::optional<std::string>()>;

class ColorManager {
public:
    // Reads the display's profile through `read_display` now and on every update. UI thread.
    static std::shared_ptr<ColorManager> create(const settings::ColorSettings& settings,
                                                DisplayProfileReader read_display);
    // With the desktop's display profile.
    static std::shared_ptr<ColorManager> create(const settings::ColorSettings& settings);

    // Takes the settings and the display profile anew; true, and the transforms dropped, when either
    // changed. UI thread.
    bool update(const settings::ColorSettings& settings);

    // For tests: the number of sources met since the last change.
    std::size_t cached_transforms() const { return transforms_.size(); }

    struct Config {
        DefaultProfile default_profile;
        std::optional<ProfileBytes> display_profile;  // kept even when it does not parse
        std::array<bool, 2> manage{true, true};       // by ColorPurpose
        bool operator==(const Config& other) const;
    };

    ColorManager(Config config, DisplayProfileReader read_display);

private:
    friend void color_manage_pixels(ColorManager&, std::span<std::uint8_t>, std::uint32_t, std::uint32_t,
                                    std::optional<std::string_view>, std::optional<BuiltinProfile>, ColorPurpose);
    Config make_config(const settings::ColorSettings& settings) const;

    const DisplayProfileReader read_display_;
    mutable std::shared_mutex config_lock_;  // taken before the transform cache's lock, never after
    Config config_;
    TransformCache transforms_;
};

// Converts 8-bit RGB pixels (width × height × 3 bytes, rows packed) in place from their colour space to
// the display's: from the embedded profile, else the built-in the hint names, else the default profile.
// Leaves them as they are when the purpose is not managed or no transform can be made. Any thread.
void color_manage_pixels(ColorManager& manager, std::span<std::uint8_t> pixels, std::uint32_t width,
                         std::uint32_t height, std::optional<std::string_view> embedded,
                         std::optional<BuiltinProfile> hint, ColorPurpose purpose);

}  // namespace reelwarden::color
