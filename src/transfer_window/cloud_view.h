#pragma once
// The cloud cards and cloud cells of the transfer window, and the upload view of a run only to the cloud,
// from the upload queue's view of the run's batch.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cloud/upload_queue.h"
#include "transfer_window/transfer_progress.h"

namespace reelwarden::transfer_window {

// The card of a cloud destination before its first refresh.
DestinationCard initial_cloud_card(const transfer::CloudDestination& destination);
// The card's status, note, kind and progress from its batch; name, detail and role stay.
DestinationCard cloud_card(DestinationCard card, const cloud::BatchSummary& summary);
// One file's cloud cell: its live job, else the batch's outcome for it on `account_id`, else "Not uploaded".
FileCell cloud_cell(const cloud::BatchSummary& summary, const std::vector<cloud::BatchRow>& rows,
                    const std::string& account_id, const std::filesystem::path& path);

// The files of every cloud destination of a run, added up.
struct CloudTotals {
    std::uint64_t done = 0;
    std::uint64_t failed = 0;
    std::uint64_t cancelled = 0;
    std::uint64_t files = 0;
    bool uploading = false;
    void add(const cloud::BatchSummary& summary);
};

struct CloudOnlyView {
    std::string activity_title;
    std::string activity_subtitle;
    std::string source_state_text;
    StatusKind source_state = StatusKind::busy;
    std::string source_note;
    std::string footer_title;
    float overall_progress = 0.0F;
    StatusKind progress_kind = StatusKind::busy;
    std::string status_text;
    StatusKind status_kind = StatusKind::busy;  // also the outcome's kind
    std::string outcome_title;
    std::string outcome_note;
    bool operator==(const CloudOnlyView&) const = default;
};

// The header, footer and result of a run that goes only to the cloud; `labels` are the accounts' labels.
CloudOnlyView cloud_only_view(const CloudTotals& totals, const std::vector<std::string>& labels);

}  // namespace reelwarden::transfer_window
