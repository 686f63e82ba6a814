#pragma once
// What an ASC MHL history on a destination already holds: its intact manifests and the paths they list.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "reports/mhl.h"
#include "transfer/transfer_events.h"

namespace reelwarden::reports {

// One manifest of the "ascmhl" folder that reads as a hash list.
struct HistoryManifest {
    std::uint32_t sequence = 0;  // from the number its name starts with
    std::string name;
    std::string bytes;
    bool operator==(const HistoryManifest&) const = default;
};

// The intact manifests in `folder`, by sequence number; damaged or unreadable ones are left out, and so are
// those named in `except` (not read at all).
std::vector<HistoryManifest> intact_manifests(const std::filesystem::path& folder,
                                              const std::set<std::string>& except = {});

// Every file path (relative to the destination root, as written) that a manifest of `folder` lists.
std::set<std::string> history_paths(const std::filesystem::path& folder);

// Copies planned as already there that the history of `root` does not list yet (copied by an ingest that
// ended before its logs): each is read back from the medium and checked against its source as the engine
// wrote it (a JPEG perhaps with a colour profile embedded); those that match become entries, those that do
// not become warnings for the report. Once `stop` is set, the copy being checked (whose check stops within a
// 4 MiB read) and those not yet checked become the `stopped` warnings. The check is shown as it goes by
// HistoryCheck events of `destination` on `events`, where there are any.
struct UnlistedCopies {
    std::vector<MhlEntry> entries;
    std::vector<std::string> warnings;
    std::vector<std::string> stopped;  // warnings too, one for each copy the stop left unchecked
};
struct CheckWatch {
    const std::atomic<bool>* stop = nullptr;
    transfer::EventSender* events = nullptr;
    std::size_t destination = 0;
};
UnlistedCopies unlisted_copies(const std::filesystem::path& root, const std::vector<const transfer::TransferRow*>& rows,
                               const CheckWatch& watch = {});

// The sidecars of `rows` on `root` that its history must list: those this run wrote (`written`), whose bytes
// may have changed, and any other that the history does not list yet; each with its XXH64 as read back.
// Those that cannot be read become warnings.
UnlistedCopies sidecar_entries(const std::filesystem::path& root, const std::vector<const transfer::TransferRow*>& rows,
                               const std::vector<std::filesystem::path>& written);

// One entry of a chain, as it reads: the generation's number (0 when it gives none that parses), its
// manifest's name and the C4 id it gives that manifest.
struct ChainEntry {
    std::uint32_t sequence = 0;
    std::string name;
    std::string c4;
    bool operator==(const ChainEntry&) const = default;
};

// A sentence for the report on each entry whose manifest in `folder` is missing, cannot be read, or does
// not match the C4 id the entry gives it: a reader of the history rejects it for good.
std::vector<std::string> damaged_generations(const std::filesystem::path& folder,
                                             const std::vector<ChainEntry>& entries);

// An optional "+", then digits only, within 32 bits: how sequence numbers are read from names and chains.
std::optional<std::uint32_t> parse_sequence(std::string_view text);

}  // namespace reelwarden::reports
