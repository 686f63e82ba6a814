/*
 * Runs lcms2 transforms and keeps them by source profile behind a mutex. A caller reads the
 * generation before building a transform and hands it to the store, which drops the value if a
 * clear came between.
 */
#include "color/transform_cache.h"

#include <lcms2.h>

#include "base/fnv1a64.h"

namespace reelwarden::color {

ColorTransform::~ColorTransform() { cmsDeleteTransform(transform_); }

void ColorTransform::run(const std::uint8_t* in, std::uint8_t* out, std::size_t count) const {
    cmsDoTransform(transform_, in, out, static_cast<cmsUInt32Number>(count));
}

TransformKey bytes_key(std::string_view profile) { return ProfileBytesKey{base::fnv1a64(profile), profile.size()}; }

std::size_t TransformKeyHash::operator()(const TransformKey& key) const {
    // Keys of the two kinds may hash alike; the map's equality test still tells them apart.
    if (const auto* builtin = std::get_if<BuiltinProfile>(&key)) return static_cast<std::size_t>(*builtin);
    const auto& bytes = std::get<ProfileBytesKey>(key);
    return static_cast<std::size_t>(bytes.hash ^ (bytes.length * 0x9E3779B97F4A7C15ull));
}

std::optional<SharedTransform> TransformCache::find(const TransformKey& key) const {
    std::lock_guard lock(lock_);
    const auto found = entries_.find(key);
    if (found == entries_.end()) return std::nullopt;
    // The shared copy keeps the transform alive for the caller even if clear() drops the entry.
    return found->second;
}

void TransformCache::store(const TransformKey& key, SharedTransform value, std::uint64_t generation) {
    std::lock_guard lock(lock_);
    // clear() raises the counter under this same lock, so it cannot change between this test and
    // the insert.
    if (generation != generation_.load()) return;
    entries_.insert_or_assign(key, std::move(value));
}

void TransformCache::clear() {
    decltype(entries_) dropped;  // transforms are freed outside the lock
    {
        std::lock_guard lock(lock_);
        dropped.swap(entries_);
        ++generation_;
    }
}

std::size_t TransformCache::size() const {
    std::lock_guard lock(lock_);
    return entries_.size();
}

}  // namespace reelwarden::color
