/*
 * Reads a destination's existing manifests and works out what the next generation still has to
 * list and which chained generations are broken. The intact manifests are parsed into one set of
 * relative paths; copies already there and sidecars are looked up in that set, and the ones it
 * lacks are hashed from disk and returned as entries or as warning sentences. The damage check
 * goes the other way, from the chain's entries to the files they name. Nothing is written here and
 * no state is kept between calls, so a lookup sees the folder as it is at that moment.
 */
#include "reports/mhl_history.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fmt/format.h>
#include <system_error>
#include <tuple>

#include "base/escaped_name.h"
#include "base/utf8_path.h"
#include "platform/dir_entries.h"
#include "platform/file_info.h"
#include "platform/file_ops.h"
#include "platform/xml_tree.h"
#include "reports/log_text.h"
#include "transfer/checksum.h"

namespace reelwarden::reports {
namespace fs = std::filesystem;

namespace {

// The manifest as a tree, or nothing when it is not well-formed XML whose root is a hash list. Never
// reaches the network, never prints.
std::optional<platform::XmlElement> parse_manifest(std::string_view bytes) {
    auto root = platform::parse_xml(bytes);
    if (!root || root->name != "hashlist") return std::nullopt;
    return root;
}

// Follows only hashlist, hashes, hash, path; a path held under an element of another name is not
// counted as listed. The set merges a file that several generations name.
void collect_paths(const platform::XmlElement& root, std::set<std::string>& paths) {
    for (const platform::XmlElement& hashes : root.children) {
        if (hashes.name != "hashes") continue;
        for (const platform::XmlElement& hash : hashes.children) {
            if (hash.name != "hash") continue;
            for (const platform::XmlElement& field : hash.children)
                if (field.name == "path") paths.insert(field.text);
        }
    }
}

}  // namespace

std::optional<std::uint32_t> parse_sequence(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // The 64-bit accumulator cannot wrap: it is at most 4294967295 before a step, and ten times
    // that plus 9 still fits. So "4294967295" is accepted and "4294967296" is refused at its last
    // digit.
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > 0xFFFFFFFFULL) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::vector<HistoryManifest> intact_manifests(const fs::path& folder, const std::set<std::string>& except) {
    std::vector<HistoryManifest> manifests;
    // A folder that cannot be listed counts as one without manifests.
    for (const auto& entry : platform::list_dir(folder).value_or(platform::DirListing{})) {
        if (!entry) continue;
        std::string name = entry->name;
        if (!name.ends_with(".mhl") || except.contains(name)) continue;
        // "0006_Day 2_2025-03-14_083005Z.mhl" gives "0006", so 6. A name without an underscore is
        // tried whole, fails at its ".mhl" and is passed over.
        const auto sequence = parse_sequence(std::string_view(name).substr(0, name.find('_')));
        if (!sequence) continue;
        auto bytes = platform::read_whole_file(entry->path);
        if (!bytes || !parse_manifest(*bytes)) continue;
        manifests.push_back({*sequence, std::move(name), std::move(*bytes)});
    }
    // Ordered by number, since by name "10000_" would come before "9999_"; the name settles equal
    // numbers, so the order does not depend on the listing.
    std::sort(manifests.begin(), manifests.end(), [](const HistoryManifest& a, const HistoryManifest& b) {
        return std::tie(a.sequence, a.name) < std::tie(b.sequence, b.name);
    });
    return manifests;
}

UnlistedCopies unlisted_copies(const fs::path& root, const std::vector<const transfer::TransferRow*>& rows,
                               const CheckWatch& watch) {
    // The copies to check, first, so that the check can say how many of how many it has done.
    struct Unlisted {
        const transfer::TransferRow* row;
        std::string relative;
    };
    std::vector<Unlisted> to_check;
    std::optional<std::set<std::string>> listed;  // read once, and only when some copy needs it
    std::uint64_t bytes = 0;
    for (const transfer::TransferRow* row : rows) {
        // Rows with another outcome are not looked at here; write_history makes entries from the
        // rows that carry a checksum.
        if (row->outcome.kind != transfer::FileOutcome::Kind::AlreadyThere) continue;
        auto relative = relative_path_bytes(root, row->destination_path);
        if (!relative) continue;
        // The optional tells "not read yet" from "read and empty", so an empty history is not read
        // again for each row.
        if (!listed) listed = history_paths(root / "ascmhl");
        if (listed->contains(*relative)) continue;
        to_check.push_back({row, std::move(*relative)});
        bytes += row->size;
    }
    UnlistedCopies unlisted;
    transfer::event::HistoryCheck shown{watch.destination, 0, to_check.size(), 0, bytes, {}};
    const auto show = [&](std::string name) {
        if (!watch.events || to_check.empty()) return;
        shown.name = std::move(name);
        transfer::send_event(*watch.events, shown);
    };
    // Stands in when the caller gives no stop flag, so the loop and the comparison need no null
    // check.
    const std::atomic<bool> never{false};
    const std::atomic<bool>& stop = watch.stop ? *watch.stop : never;
    // A stop does not leave the loop: the remaining copies still pass through, unread, so that
    // each gets its own sentence in `stopped`.
    for (const auto& [row, relative] : to_check) {
        std::optional<platform::FileInfo> info;
        std::optional<transfer::CopyComparison> compared;  // none once stopped, also within this copy's check
        if (!stop.load()) {
            show(base::escaped_name(relative));
            info = platform::file_info(row->destination_path);
            compared = transfer::compare_with_source(row->destination_path, row->source, stop);
        }
        if (!compared) {
            unlisted.stopped.push_back(
                fmt::format("{} was left out of the ASC MHL manifest: the check of the copy already there against "
                            "the source was stopped.",
                            base::escaped_name(relative)));
            continue;
        }
        const transfer::CopyComparison& copy = *compared;
        // Counted only after a finished comparison, whatever its result. With three copies and no
        // stop, the events carry 0, 1 and 2 checked, and the closing one carries 3.
        ++shown.checked;
        shown.bytes_done += row->size;
        using Kind = transfer::CopyComparison::Kind;
        // A match alone is not enough, because the entry needs the size and time from `info`. The
        // checksum listed is that of the copy, not of the source.
        if (info && copy.kind == Kind::Matches) {
            unlisted.entries.push_back({relative, info->size, info->modified, copy.copy_checksum});
            continue;
        }
        // A missing `info` is tested first, so it reads as "cannot be read" even where the bytes
        // matched.
        unlisted.warnings.push_back(fmt::format(
            "{} was left out of the ASC MHL manifest: the copy already there {}.", base::escaped_name(relative),
            !info || copy.kind == Kind::CopyUnreadable ? "cannot be read"
            : copy.kind == Kind::SourceUnreadable      ? "cannot be checked against the source"
                                                       : "differs from the source"));
    }
    // The closing event has an empty name and the final counts; after a stop these stay below the
    // totals. None is sent when there was nothing to check.
    show({});
    return unlisted;
}

UnlistedCopies sidecar_entries(const fs::path& root, const std::vector<const transfer::TransferRow*>& rows,
                               const std::vector<fs::path>& written) {
    UnlistedCopies sidecars;
    const std::set<fs::path> written_now(written.begin(), written.end());
    std::set<fs::path> seen;
    std::optional<std::set<std::string>> listed;  // read once, and only when some sidecar needs it
    for (const transfer::TransferRow* row : rows) {
        const fs::path sidecar = row->sidecar_path.path();
        // Several rows may name the same sidecar; only the first one leads to an entry.
        if (sidecar.empty() || !seen.insert(sidecar).second) continue;
        const auto info = platform::file_info(sidecar);
        if (!info || info->directory) continue;
        auto relative = relative_path_bytes(root, sidecar);
        if (!relative) continue;
        // A sidecar written in this run skips the lookup: an earlier generation may list its path
        // with the checksum of its former bytes. The match is by path, so `written` must spell it
        // as the row does.
        if (!written_now.contains(sidecar)) {
            if (!listed) listed = history_paths(root / "ascmhl");
            if (listed->contains(*relative)) continue;
        }
        // The hash function takes a progress counter; this one is not read.
        std::atomic<std::uint64_t> unseen{0};
        if (const auto checksum = transfer::xxh64_file(sidecar, unseen))
            sidecars.entries.push_back({*relative, info->size, info->modified, *checksum});
        else
            sidecars.warnings.push_back(fmt::format(
                "{} was left out of the ASC MHL manifest: the sidecar cannot be read.", base::escaped_name(*relative)));
    }
    return sidecars;
}

std::vector<std::string> damaged_generations(const fs::path& folder, const std::vector<ChainEntry>& entries) {
    std::vector<std::string> damaged;
    for (const ChainEntry& entry : entries) {
        // Joined with an empty name, the path would be the folder itself.
        if (entry.name.empty()) continue;  // no manifest to hold to its id
        const fs::path manifest = folder / base::path_from_utf8(entry.name);
        const auto bytes = platform::read_whole_file(manifest);
        const std::string id = bytes ? c4_id(*bytes) : std::string();
        // An empty id would differ from any id in the chain, and intact generations would be
        // reported as damaged.
        if (bytes && id.empty()) continue;  // the system cannot hash: nothing to hold it to
        std::string why;
        if (!bytes)
            why = bytes.error() == ENOENT
                      ? "is missing"
                      : fmt::format("cannot be read ({})", platform::read_failure_text(bytes.error()));
        else if (id != entry.c4)
            why = "does not match the C4 id the chain gives it: it was changed or damaged after it was written";
        else
            continue;
        damaged.push_back(fmt::format("The ASC MHL history's generation {} is damaged: its manifest {} {}.",
                                      entry.sequence, base::escaped_name(entry.name), why));
    }
    return damaged;
}

// Goes by the manifests in the folder, not by the chain, so a generation the chain lacks still
// counts as listed. Each manifest is parsed a second time here, as HistoryManifest keeps its bytes
// and not its tree.
std::set<std::string> history_paths(const fs::path& folder) {
    std::set<std::string> paths;
    for (const HistoryManifest& manifest : intact_manifests(folder))
        if (const auto root = parse_manifest(manifest.bytes)) collect_paths(*root, paths);
    return paths;
}

}  // namespace reelwarden::reports
