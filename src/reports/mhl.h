#pragma once
// ASC MHL: a destination's manifests and chain, one generation per ingest.
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace reelwarden::reports {

// One file of an ASC MHL generation.
struct MhlEntry {
    std::string path;            // relative to the destination root, joined with "/"
    std::uint64_t size = 0;      // bytes
    std::uint64_t modified = 0;  // 100-nanosecond intervals since 1601-01-01 UTC
    std::uint64_t xxh64 = 0;
    bool operator==(const MhlEntry&) const = default;
};

// What a generation repaired and what it left out: each a sentence for the transfer report.
struct MhlWritten {
    std::filesystem::path manifest;     // empty when no entry remained and no generation was written
    std::vector<std::string> warnings;  // repairs of the history
    std::vector<std::string> left_out;  // copies the history does not cover, each with the reason
    std::vector<std::string> damaged;   // generations of the chain whose manifest does not match its C4 id
};

// Why no generation was written. `closed`: the history can take none at all (its numbers are used up, or
// its chain is a link), so every later run fails the same way until someone mends it.
struct MhlFailure {
    std::string text;
    bool closed = false;
    bool operator==(const MhlFailure&) const = default;
};

// Writes one new generation (manifest and chain entry) into "ascmhl" under `root`; the manifest and the chain
// are each read back from the medium before they take their names. Before that it clears the temporaries a
// killed writer left there, names the generations of the chain whose manifests no longer match their C4 ids,
// and lists again, in the chain, the intact manifests it lacks (a chain that is missing, empty or short); that
// is done also when no entry remains to be written. `now` is the generation's time.
std::expected<MhlWritten, MhlFailure> write_ascmhl(const std::filesystem::path& root,
                                                   const std::vector<MhlEntry>& entries,
                                                   std::chrono::system_clock::time_point now);

// "c4" and the SHA-512 of `bytes` in base 58, padded to 88 digits: 90 characters; empty when the system
// cannot hash.
std::string c4_id(std::string_view bytes);

// The manifest text of one generation, as written.
std::string manifest_text(const std::vector<MhlEntry>& entries, std::chrono::system_clock::time_point now,
                          std::string_view host_name);

// "0006_Day 2_2025-03-14_083005Z.mhl", with as much of the folder's name as the drive holds
std::string manifest_name(std::uint32_t sequence, const std::filesystem::path& root,
                          std::chrono::system_clock::time_point now);

}  // namespace reelwarden::reports
