#pragma once
// The settings of the caches, colour, transfers and the cloud.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/cloud_account.h"
#include "settings/ingest.h"
#include "settings/stored_path.h"

namespace reelwarden::settings {

// Thumbnail and sort caches.
struct CacheSettings {
    std::optional<StoredPath> location;  // base of "thumbs" and "sort"; none: the per-user cache folder
    std::uint32_t size_mb = 1024;        // MiB
    std::uint32_t reserve_mb = 100;      // MiB left free on the cache's volume
    bool empty_on_exit = false;
    bool expire = true;
    std::uint32_t expire_days = 5;
    std::uint8_t memory_percent = 20;  // of physical memory, for the in-memory image cache
    bool sort_expire = true;
    std::uint32_t sort_expire_days = 1;  // 0 counts as 1
    bool operator==(const CacheSettings&) const = default;
};

// Colour management.
struct ColorSettings {
    std::string default_profile = "ProPhoto RGB";
    std::optional<StoredPath> default_profile_path;  // none for a built-in profile
    bool manage_thumbnails = true;
    bool manage_previews = true;
    bool embed_in_jpegs = true;
    bool operator==(const ColorSettings&) const = default;
};

enum class LogFormat : std::uint8_t { AscMhl, Csv };

// Transfer options and transfer logs.
struct TransferSettings {
    bool move_same_volume = false;
    bool checksums = true;
    bool include_logs = true;
    LogFormat log_format = LogFormat::AscMhl;
    bool override_verification = false;
    Verification override_mode = Verification::SourceAndDestination;
    std::string override_names;  // source-name patterns separated by ';', kept as typed
    bool operator==(const TransferSettings&) const = default;
};

struct CloudSettings {
    std::vector<CloudAccount> accounts;
    bool include_xmp = true;
    bool operator==(const CloudSettings&) const = default;
};

}  // namespace reelwarden::settings
