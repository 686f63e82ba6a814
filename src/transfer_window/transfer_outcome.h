#pragma once
// The texts of the transfer window while a copy runs (the panel) and after it (the outcome), as records.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "transfer_window/transfer_progress.h"

namespace reelwarden::transfer_window {

// The line under the body; shown while its title is not empty.
struct AlertText {
    StatusKind kind = StatusKind::busy;
    std::string title;
    std::string text;
    bool operator==(const AlertText&) const = default;
};

struct ProgressPanel {
    std::string status_text;  // "Copying · 40%"
    StatusKind status_kind = StatusKind::busy;
    std::string source_state_text;
    StatusKind source_state = StatusKind::busy;
    std::string source_note;                     // "Reading file 2 of 5"
    std::array<std::int32_t, 3> media_counts{};  // photos, video, audio still on the way
    std::string current_file_progress_text;      // "40% · 12 MB/s"
    std::string write_note;
    std::vector<DestinationCard> destination_cards;
    std::optional<AlertText> alert;  // none: the alert line stays as it was
    std::string footer_title;
    float overall_progress = 0.0F;
    StatusKind progress_kind = StatusKind::busy;
    std::string footer_text;  // "about 2 min 30 s left"
    std::string footer_note;
    bool operator==(const ProgressPanel&) const = default;
};

// The panel after any event; `elapsed` is the seconds since the run started.
ProgressPanel progress_panel(const TransferProgress& progress, float file_fraction, double elapsed);

// The summary's counts and destination states copied into the model, for the final cards.
void apply_final_counters(TransferProgress& progress, const transfer::TransferSummary& summary);

struct FinishView {
    std::string activity_title;
    std::string activity_subtitle;
    std::string status_text;
    StatusKind status_kind = StatusKind::success;  // also the outcome's kind
    std::string outcome_title;
    std::string outcome_note;
    std::string source_state_text;
    StatusKind source_state = StatusKind::success;
    std::string source_note;
    bool source_lost = false;
    AlertText alert;
    std::string footer_title;
    std::optional<std::string> footer_text;  // none: the running value stays
    std::optional<float> overall_progress;   // none: the running value stays
    StatusKind progress_kind = StatusKind::success;
    std::string footer_note;
    bool can_retry = false;
    bool retry_enabled = false;
    bool can_open_sheets = false;
    std::string eject_text;
    bool watch_source = false;  // poll for the source to come back
    bool operator==(const FinishView&) const = default;
};

// The result view of a finished run; `progress` already holds the final counters.
FinishView finish_view(const TransferProgress& progress, const transfer::TransferRequest& request,
                       const transfer::TransferSummary& summary, std::uint64_t elapsed_seconds);

// The result view when the copy job itself broke off without a summary: stopped, Try again offered;
// `elapsed_seconds` since the run started.
FinishView failed_job_view(const TransferProgress& progress, const transfer::TransferRequest& request,
                           std::uint64_t elapsed_seconds);
// The log line that gives the reason of such a stop.
LogLine failed_job_line(const std::string& reason, const std::string& time);

// "ingest done: [2 copied, 0 skipped, 0 failed, 0 not copied] [...] (cancelled)".
std::string ingest_done_text(const transfer::TransferSummary& summary);
// Nothing stopped the run, nothing was unreadable, and every destination is live with every file.
bool went_through_completely(const transfer::TransferSummary& summary);
// The request wants its source ejected after a complete run, and no upload still reads from it.
bool asks_for_eject(const transfer::TransferRequest& request);
// What the Eject button names; empty when none is offered.
std::string eject_text_for(const transfer::TransferRequest& request);
// The name an eject of `root` shows: its last component, or the whole root.
std::string eject_name(const std::filesystem::path& root);

}  // namespace reelwarden::transfer_window
