#pragma once
// The colour transforms made so far, one per source profile. Each clearing starts a new generation, and a
// transform built for an older generation is never stored: it was made for a display or default profile
// that has been replaced meanwhile.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <variant>

#include "color/profiles.h"

namespace reelwarden::color {

// An lcms2 transform between two 8-bit RGB profiles; immutable, usable from several threads at once.
class ColorTransform {
public:
    explicit ColorTransform(void* transform) : transform_(transform) {}
    ~ColorTransform();
    ColorTransform(const ColorTransform&) = delete;
    ColorTransform& operator=(const ColorTransform&) = delete;
    // Converts `count` pixels from `in` into `out`, which must not overlap.
    void run(const std::uint8_t* in, std::uint8_t* out, std::size_t count) const;

private:
    void* transform_;
};
using SharedTransform = std::shared_ptr<const ColorTransform>;

// A profile given as bytes, known by its FNV-1a 64 hash and its length.
struct ProfileBytesKey {
    std::uint64_t hash = 0;
    std::uint64_t length = 0;
    bool operator==(const ProfileBytesKey&) const = default;
};
using TransformKey = std::variant<BuiltinProfile, ProfileBytesKey>;
TransformKey bytes_key(std::string_view profile);

struct TransformKeyHash {
    std::size_t operator()(const TransformKey& key) const;
};

class TransformCache {
public:
    // Present when the source was met before; a null transform means none can be made for it.
    std::optional<SharedTransform> find(const TransformKey& key) const;
    // Stores the value unless the cache was cleared since `generation` was read.
    void store(const TransformKey& key, SharedTransform value, std::uint64_t generation);
    // Drops every entry and starts a new generation.
    void clear();
    std::uint64_t generation() const { return generation_.load(); }
    std::size_t size() const;

private:
    mutable std::mutex lock_;
    std::unordered_map<TransformKey, SharedTransform, TransformKeyHash> entries_;
    std::atomic<std::uint64_t> generation_{0};
};

}  // namespace reelwarden::color
