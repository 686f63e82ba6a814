#pragma once
// A run's paper trail: the transfer logs on every destination and the program's own local log.
#include <atomic>
#include <chrono>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "transfer/run_transfer.h"
#include "transfer/transfer_events.h"

namespace reelwarden::reports {

using transfer::TrailWarning;

// Leaves a finished run's paper trail: a CSV log or an ASC MHL generation on every live destination
// (as the options choose), and the local CSV log with a destination column, pruned after 90 days. Once
// `stop` is set, the copies already there that a history does not list yet are no longer checked: each one
// left is named as left out of the generation. The check is shown as it goes by HistoryCheck events on
// `events`, where there are any.
std::vector<TrailWarning> write_transfer_logs(const transfer::TransferSummary& summary,
                                              const std::vector<std::filesystem::path>& destination_roots,
                                              const transfer::TransferOptions& options,
                                              const std::atomic<bool>* stop = nullptr,
                                              transfer::EventSender* events = nullptr);

// Writes one CSV transfer log in one go, as a new file: an earlier log of the same name stays, and this
// one takes "<name> (2).csv" (or the next free number). `with_destination` adds the first column of the
// local log. Returns the path written.
std::expected<std::filesystem::path, std::string> write_transfer_log_csv(
    const std::filesystem::path& file, const std::vector<const transfer::TransferRow*>& rows,
    const std::vector<std::filesystem::path>& destination_roots, bool with_destination);

// The logs of `folder` that a writer killed before naming them left as temporaries: one that is whole gets
// its log's name (or the next free one), one cut short is removed.
void settle_left_logs(const std::filesystem::path& folder);

// Deletes the ".csv" files of `folder` last written before `cutoff`; everything else stays.
void prune_transfer_logs(const std::filesystem::path& folder, std::chrono::system_clock::time_point cutoff);

}  // namespace reelwarden::reports
