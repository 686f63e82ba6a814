/*
 * Turns the state of cloud uploads into what the transfer window shows: a card per cloud
 * destination, a cell per file, and a whole view for a run that goes only to the cloud. A card
 * starts from the destination's settings and is then refreshed from batch summaries. For the
 * cloud-only view, summaries are first added up in CloudTotals. Throughout, pending work is judged
 * before failures and failures before cancellations, so a final result is worded only once nothing
 * is pending.
 */
#include "transfer_window/cloud_view.h"

#include <fmt/format.h>

#include "base/count_text.h"
#include "base/format_bytes.h"
#include "base/percent.h"

namespace reelwarden::transfer_window {

DestinationCard initial_cloud_card(const transfer::CloudDestination& destination) {
    DestinationCard card;
    card.name = destination.label;
    card.detail = "Cloud";
    card.role = destination.primary_role ? "Primary" : "Backup";
    card.status = "Waiting";
    card.summary = destination.from_source ? "Uploaded from the source." : "Uploaded from Primary after the transfer.";
    card.progress = 0.0F;
    card.state = StatusKind::paused;
    return card;
}

// Takes over name, detail and role from the card passed in and replaces progress, status, summary
// and state, so a card can be refreshed again and again from newer summaries.
DestinationCard cloud_card(DestinationCard card, const cloud::BatchSummary& summary) {
    const std::uint64_t files = summary.pending + summary.failed + summary.done + summary.cancelled;
    // Cancelled files count in the total but not as progress: 6 done, 1 failed and 3 cancelled
    // give 0.7. A batch without files shows a full bar, which also avoids dividing by zero.
    card.progress = files == 0 ? 1.0F : static_cast<float>(summary.failed + summary.done) / static_cast<float>(files);
    // Asked before the pause: an account both disconnected and paused shows the disconnection,
    // since resuming alone would not get its uploads going. With nothing pending, neither matters
    // and the result is shown.
    if (summary.pending > 0 && !summary.connected) {
        card.status = "Waiting";
        card.summary = "The account is disconnected: connect it in Preferences › Cloud.";
        card.state = StatusKind::warning;
    } else if (summary.pending > 0 && summary.paused) {
        card.status = "Paused";
        card.summary = fmt::format("{} of {} · Resume in the Cloud backup sidebar.", summary.done,
                                   base::files_count_text(files));
        card.state = StatusKind::paused;
    } else if (summary.pending > 0) {
        card.status = "Uploading";
        card.summary = fmt::format("{} of {} · {} left", summary.done, base::files_count_text(files),
                                   base::format_bytes(summary.bytes_left));
        card.state = StatusKind::busy;
    } else if (summary.failed > 0) {
        // Reached only with nothing pending, so failures stay off the card's text while other
        // files are still under way, though they already count in the progress.
        card.status = "Failed";
        card.summary = fmt::format("{} failed · Retry in the Ingest window.", base::files_count_text(summary.failed));
        card.state = StatusKind::warning;
    } else if (summary.cancelled > 0) {
        // Cancelled uploads never read as uploaded.
        card.status = "Cancelled";
        card.summary = fmt::format("{} cancelled.", base::files_count_text(summary.cancelled));
        card.state = StatusKind::warning;
    } else {
        card.status = "Uploaded";
        card.summary = fmt::format("{}, each checked against its checksum.", base::files_count_text(summary.done));
        card.state = StatusKind::success;
    }
    return card;
}

// Looks for the file's live state first and for a recorded outcome only when there is none.
// `summary` is searched by path alone, so it has to be the one of the account `account_id` names;
// `rows` may mix accounts.
FileCell cloud_cell(const cloud::BatchSummary& summary, const std::vector<cloud::BatchRow>& rows,
                    const std::string& account_id, const std::filesystem::path& path) {
    // The live state wins over the rows: a file that failed earlier and is waiting again reads
    // Waiting, not Failed.
    if (const auto live = summary.files.find(path); live != summary.files.end()) {
        const cloud::FileState& state = live->second;
        switch (state.kind) {
            case cloud::FileState::Kind::Waiting: return {"Waiting", 0.0F, CellState::waiting};
            case cloud::FileState::Kind::Uploading:
                return {fmt::format("Uploading {}%", base::whole_percent(state.fraction)), state.fraction,
                        CellState::in_progress};
            case cloud::FileState::Kind::Failed:
                return {fmt::format("Failed · {}", state.error), 0.0F, CellState::failed};
        }
    }
    // The batch holds every account's outcomes; the latest of this account's for the file counts.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (row->account != account_id || row->path.compare(path) != 0) continue;
        switch (row->outcome.kind) {
            case cloud::UploadOutcome::Kind::Uploaded: return {"Uploaded", 1.0F, CellState::done};
            case cloud::UploadOutcome::Kind::AlreadyThere: return {"Skipped · already there", 0.0F, CellState::skipped};
            case cloud::UploadOutcome::Kind::Failed:
                return {fmt::format("Failed · {}", row->outcome.message), 0.0F, CellState::failed};
            case cloud::UploadOutcome::Kind::Cancelled: return {"Cancelled", 0.0F, CellState::not_done};
        }
    }
    // Neither a live state nor a row of this account knows the file.
    return {"Not uploaded", 0.0F, CellState::not_done};
}

// Adds to what is there, so each summary goes in once per total, and a refresh has to start from a
// fresh CloudTotals. One summary with pending files is enough to keep `uploading` set, whatever is
// added after it.
void CloudTotals::add(const cloud::BatchSummary& summary) {
    done += summary.done;
    failed += summary.failed;
    cancelled += summary.cancelled;
    files += summary.pending + summary.failed + summary.done + summary.cancelled;
    uploading = uploading || summary.pending > 0;
}

CloudOnlyView cloud_only_view(const CloudTotals& totals, const std::vector<std::string>& labels) {
    const std::string clouds = join_with_and(labels);
    CloudOnlyView view;
    view.activity_title = totals.uploading ? "Uploading" : "Result";
    view.activity_subtitle = "Straight from the source to the cloud";
    // Follows pending uploads alone: the source is shown as busy until the last of them ends, even
    // when others have already failed.
    view.source_state = totals.uploading ? StatusKind::busy : StatusKind::success;
    view.source_state_text = totals.uploading ? "Uploading" : "Read";
    view.source_note = totals.uploading ? "Keep it connected until the uploads finish." : "";
    view.footer_title = fmt::format("{} of {} uploaded or already there", totals.done,
                                    count_noun_text(totals.files, "file"));
    // Counts as the cards do: 7 done, 1 failed and 2 cancelled of 10 give 0.8, and no files at all
    // give a full bar.
    view.overall_progress = totals.files == 0
                                ? 1.0F
                                : static_cast<float>(totals.done + totals.failed) / static_cast<float>(totals.files);
    // Failure is asked first here, unlike in the status below: with 1 failed and 4 pending the bar
    // already warns while the status still says Uploading.
    view.progress_kind = totals.failed > 0  ? StatusKind::warning
                         : totals.uploading ? StatusKind::busy
                                            : StatusKind::success;
    if (totals.uploading) {
        view.status_kind = StatusKind::busy;
        view.status_text = "Uploading";
        view.outcome_title = fmt::format("Uploading to {}", clouds);
        view.outcome_note =
            "Straight from the source, each file checked against its checksum. You can close this window: the uploads "
            "go on "
            "in the background (the Cloud backup sidebar shows them).";
    } else if (totals.failed > 0) {
        // Comes before the cancelled case, so 2 failed and 3 cancelled uploads read as a run with
        // 2 problems, the ones that can be retried.
        view.status_kind = StatusKind::warning;
        view.status_text = count_noun_text(totals.failed, "problem");
        view.outcome_title = fmt::format("Finished with {}", count_noun_text(totals.failed, "failed upload"));
        view.outcome_note = "Retry them in the Ingest window.";
    } else if (totals.cancelled > 0) {
        view.status_kind = StatusKind::warning;
        view.status_text = "Cancelled";
        view.outcome_title = "Uploads cancelled";
        view.outcome_note = fmt::format("{} on {}; {} cancelled.", count_noun_text(totals.done, "file"), clouds,
                                        count_noun_text(totals.cancelled, "file"));
    } else {
        view.status_kind = StatusKind::success;
        view.status_text = "Complete";
        view.outcome_title = "Upload complete";
        view.outcome_note = fmt::format("{} on {}, each checked against its checksum.",
                                        count_noun_text(totals.done, "file"), clouds);
    }
    return view;
}

}  // namespace reelwarden::transfer_window
