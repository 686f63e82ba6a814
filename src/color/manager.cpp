/*
 * Converts image pixels to the display's colour space with transforms that are cached per source
 * profile. `create` and `update` build a configuration from the settings and the display's
 * profile. `color_manage_pixels` takes a snapshot of it under a shared lock, picks the source
 * profile, finds or builds the transform and runs it. `update` replaces the configuration and
 * empties the cache under the exclusive lock, so a snapshot never mixes old and new state.
 */
#include "color/manager.h"

#include <lcms2.h>
#include <vector>

#include "base/logging.h"
#include "platform/display_profile.h"

namespace reelwarden::color {
namespace {

std::shared_ptr<spdlog::logger> log() { return base::logging::get("reelwarden::color"); }

std::optional<ProfileBytes> shared_bytes(std::optional<std::string> bytes) {
    if (!bytes) return std::nullopt;
    return std::make_shared<const std::string>(std::move(*bytes));
}

bool same_bytes(const std::optional<ProfileBytes>& a, const std::optional<ProfileBytes>& b) {
    // Two unknown profiles count as equal, a known and an unknown one do not.
    if (!a || !b) return !a && !b;
    // The display's profile is read into a new buffer each time, so equal profiles usually differ
    // in address and the bytes have to be compared.
    return *a == *b || **a == **b;
}

void log_display_profile(const std::optional<ProfileBytes>& display) {
    if (!display) return log()->info("display profile unknown: assuming sRGB");
    // Parsing the profile serves only to find its name, so it is skipped when the message would be
    // dropped.
    if (!log()->should_log(spdlog::level::info)) return;
    std::string name = "unnamed";
    if (auto parsed = parse_icc_profile(**display))
        if (auto description = icc_profile_description(*parsed)) name = *description;
    log()->info("display profile: {} ({} bytes)", name, (*display)->size());
}

// The transform from `source` to the display, or null when none can be made.
SharedTransform build_transform(const TransformKey& key, std::string_view source_bytes,
                                const std::optional<ProfileBytes>& display) {
    IccProfile source;
    if (const auto* builtin = std::get_if<BuiltinProfile>(&key)) {
        source = builtin_profile(*builtin);
    } else if (auto parsed = parse_icc_profile(source_bytes)) {
        source = std::move(*parsed);
    }
    // Reached with no source when the bytes do not parse; the caller then leaves the pixels alone.
    if (!source) return nullptr;
    IccProfile destination;
    if (display)
        if (auto parsed = parse_icc_profile(**display)) destination = std::move(*parsed);
    // Covers both an unknown display profile and one that does not parse.
    if (!destination) destination = standard_srgb_profile();
    // Cleared so that the reason read after a failure belongs to this call and not to an earlier
    // one.
    clear_icc_error();
    void* transform = cmsCreateTransform(source.get(), TYPE_RGB_8, destination.get(), TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    if (!transform) {
        const std::string reason = last_icc_error();
        log()->warn("cannot convert to the display: {}", reason.empty() ? "lcms2 refused the profiles" : reason);
        return nullptr;
    }
    return std::make_shared<const ColorTransform>(transform);
}

}  // namespace

bool ColorManager::Config::operator==(const Config& other) const {
    return manage == other.manage && default_profile == other.default_profile &&
           same_bytes(display_profile, other.display_profile);
}

ColorManager::ColorManager(Config config, DisplayProfileReader read_display)
    : read_display_(std::move(read_display)), config_(std::move(config)) {}

ColorManager::Config ColorManager::make_config(const settings::ColorSettings& settings) const {
    return Config{resolve_default_color_profile(settings).profile,
                  shared_bytes(read_display_()),
                  {settings.manage_thumbnails, settings.manage_previews}};
}

std::shared_ptr<ColorManager> ColorManager::create(const settings::ColorSettings& settings,
                                                   DisplayProfileReader read_display) {
    // The same steps as `make_config`, which needs an object that does not exist yet. The reader
    // is called here before it is moved into the manager.
    Config config{resolve_default_color_profile(settings).profile,
                  shared_bytes(read_display()),
                  {settings.manage_thumbnails, settings.manage_previews}};
    log_display_profile(config.display_profile);
    return std::make_shared<ColorManager>(std::move(config), std::move(read_display));
}

std::shared_ptr<ColorManager> ColorManager::create(const settings::ColorSettings& settings) {
    return create(settings, [] { return platform::display_profile_bytes(max_profile_bytes); });
}

bool ColorManager::update(const settings::ColorSettings& settings) {
    // Built before the lock is taken, so that reading the display's profile does not hold up
    // threads that convert pixels.
    Config fresh = make_config(settings);
    std::unique_lock lock(config_lock_);
    if (fresh == config_) return false;
    config_ = std::move(fresh);
    // Cached transforms lead to the old display profile. They are dropped while the configuration
    // is still locked, so no thread can pair the new configuration with them.
    transforms_.clear();
    return true;
}

void color_manage_pixels(ColorManager& manager, std::span<std::uint8_t> pixels, std::uint32_t width,
                         std::uint32_t height, std::optional<std::string_view> embedded,
                         std::optional<BuiltinProfile> hint, ColorPurpose purpose) {
    // One consistent view of the configuration, with the generation of the cache that belongs to it.
    ColorManager::Config config;
    std::uint64_t generation = 0;
    {
        std::shared_lock lock(manager.config_lock_);
        if (!manager.config_.manage[static_cast<std::size_t>(purpose)]) return;
        // The copy shares the profile bytes, which keeps `source_bytes` valid below even if
        // `update` replaces the configuration meanwhile.
        config = manager.config_;
        generation = manager.transforms_.generation();
    }

    TransformKey key;
    std::string_view source_bytes;
    if (embedded) {
        // An embedded profile settles the source even when it turns out not to parse; neither the
        // hint nor the default is tried after it.
        source_bytes = *embedded;
        key = bytes_key(source_bytes);
    } else if (hint) {
        key = *hint;
    } else if (const auto* builtin = std::get_if<BuiltinProfile>(&config.default_profile)) {
        key = *builtin;
    } else {
        source_bytes = *std::get<FileProfile>(config.default_profile).bytes;
        key = bytes_key(source_bytes);
    }

    SharedTransform transform;
    // A found entry may hold a null transform, which records that none could be made; it is not
    // built again.
    if (auto cached = manager.transforms_.find(key)) {
        transform = std::move(*cached);
    } else {
        // Runs without the configuration lock, so `update` need not wait for it. Two threads that
        // miss the same key may both build it.
        transform = build_transform(key, source_bytes, config.display_profile);
        // Null results are stored too. The generation taken with the snapshot goes along, as the
        // configuration may have changed during the build.
        manager.transforms_.store(key, transform, generation);
    }
    if (!transform) return;

    const std::uint64_t count = std::uint64_t(width) * height;
    // Checked before running, because the transform is told only the number of pixels: 4000 × 3000
    // must come with exactly 36,000,000 bytes.
    if (count * 3 != pixels.size()) {
        log()->warn("colour transform failed: {}", "the pixel buffer does not match the image size");
        return;
    }
    // The transform reads from this copy while it overwrites the caller's buffer, so input and
    // output never overlap.
    const std::vector<std::uint8_t> copy(pixels.begin(), pixels.end());
    transform->run(copy.data(), pixels.data(), count);
}

}  // namespace reelwarden::color
