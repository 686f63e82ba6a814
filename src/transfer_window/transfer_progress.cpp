/*
 * Turns a transfer request into a live model and moves that model forward one event at a time,
 * producing the texts, cells and cards to show. make_transfer_progress must come first: it gives
 * the per-destination vectors one common length, and later steps index them by destination on that
 * basis. When a file starts, the byte counters are saved as a base, and each later progress event
 * is measured against that base to get the file's own fraction. File results then move the copied,
 * skipped and failed counters, from which the destination cards are built, with the final summary
 * added once there is one.
 */
#include "transfer_window/transfer_progress.h"

#include <algorithm>
#include <fmt/format.h>

#include "base/count_text.h"
#include "base/escaped_name.h"
#include "base/format_bytes.h"
#include "base/media_kind.h"
#include "base/percent.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "transfer/end_state.h"
#include "transfer/run_state.h"

namespace reelwarden::transfer_window {
namespace {

// The words are string literals, so the returned view stays valid after the call. A value outside
// the three cases gives an empty view.
std::string_view group_word(base::MediaType group) {
    switch (group) {
        case base::MediaType::Photo: return "Photo";
        case base::MediaType::Video: return "Video";
        case base::MediaType::Audio: return "Audio";
    }
    return {};
}

// The row's name: the source's, or "source → copy" when a template renamed the copy.
std::string row_name(const plan::PlannedFile& entry) {
    const std::string shown = transfer::display_name(*entry.source);
    const std::string copy = base::escaped_path(entry.dest_path.filename());
    // The comparison ignores ASCII case, so a copy that differs from its source only in case, such
    // as "clip.mov" and "CLIP.MOV", counts as not renamed and shows one name. A plan entry without
    // a file name in its destination path also shows just the source.
    if (copy.empty() || base::text::equal_ignoring_ascii_case(copy, shown)) return shown;
    return fmt::format("{} → {}", shown, copy);
}

std::string extension_of(std::string_view name) { return base::text::ascii_upper(plan::split_file_name(name).ext); }

// Returns a reference so that the same choice of counter serves both the count at the start and
// the decrement when a file's result arrives. Everything that is neither video nor audio falls
// under photos.
std::int32_t& remaining_of(TransferProgress& progress, base::MediaType group) {
    if (group == base::MediaType::Video) return progress.remaining_videos;
    if (group == base::MediaType::Audio) return progress.remaining_audio;
    return progress.remaining_photos;
}

}  // namespace

std::string source_detail_text(const transfer::TransferRequest& request) {
    std::uint64_t bytes = 0;
    // The size covers every scanned file of the source, while the count below covers only planned
    // entries with a media kind, so the two numbers can describe different sets of files.
    for (const plan::ScannedFile& file : request.source_files) bytes += file.size;
    const auto media = std::ranges::count_if(request.plan.primary, [](const plan::PlannedFile& entry) {
        return entry.source && base::media_kind_of_path(entry.source->path.path()).has_value();
    });
    return fmt::format("{} · {}", base::format_bytes(bytes), base::files_count_text(static_cast<std::uint64_t>(media)));
}

// Taking the smaller size means an index below the result is valid both in the plan's lists and in
// the request's names.
std::size_t disk_destination_count(const transfer::TransferRequest& request) {
    return std::min(request.plan.destination_lists().size(), request.destination_names.size());
}

TransferProgress make_transfer_progress(const transfer::TransferRequest& request,
                                        std::chrono::steady_clock::time_point now) {
    TransferProgress progress;
    const auto& plan = request.plan;
    const auto lists = plan.destination_lists();
    const std::size_t destinations = disk_destination_count(request);
    progress.source_name = request.source_name;
    // All names are kept, even those past the number of disk destinations, so this vector may be
    // longer than the per-destination ones. Code that walks it has to check the index against the
    // states.
    progress.destination_names = request.destination_names;
    for (const transfer::CloudDestination& cloud : request.cloud_destinations) {
        progress.cloud_names.push_back(cloud.label);
        progress.primary_is_cloud = progress.primary_is_cloud || cloud.primary_role;
    }
    // A run that moves files never counts as read back here, whatever verification was asked for.
    // The flag decides the doubled byte totals, the "Verifying" text and the "Verified" cell, so
    // it has to be set before the destination loop below.
    progress.read_back = request.verification == settings::Verification::SourceAndDestination && !request.move_files;
    for (std::size_t i = 0; i < plan.primary.size(); ++i) {
        const plan::PlannedFile& entry = plan.primary[i];
        const base::MediaType group = base::media_type_of(entry.source->kind);
        const bool needed = plan.needs_copy(i);
        progress.file_groups.push_back(group);
        progress.file_sizes.push_back(entry.source->size);
        progress.file_names.push_back(transfer::display_name(*entry.source));
        progress.file_needed.push_back(needed);
        // A file that needs no copy has already taken its place in the four per-file vectors,
        // because events refer to files by their index in the primary list. It only stays out of
        // the totals and the remaining media.
        if (!needed) continue;
        ++remaining_of(progress, group);
        progress.total_bytes += entry.source->size;
        ++progress.files_to_copy;
    }
    for (std::size_t d = 0; d < destinations; ++d) {
        std::uint64_t bytes = 0;
        // The check is made per destination: a file already present on one and missing on another
        // adds its size only to the one that lacks it.
        for (const plan::PlannedFile& entry : lists[d])
            if (!entry.already_there) bytes += entry.source->size;
        // With a read-back each byte counts twice, once written and once read again, so 100 MB to
        // copy gives a total of 200 MB and the bar stands at half when writing ends.
        progress.destination_bytes.push_back(progress.read_back ? bytes * 2 : bytes);
        // This counts every entry of the list, also those already there, because the skipped
        // counter is later subtracted from it along with copied and failed.
        progress.destination_files.push_back(lists[d].size());
        progress.destination_roots.push_back(d < plan.destinations.size() ? base::display_path(plan.destinations[d])
                                                                          : "");
    }
    progress.destination_done.assign(destinations, 0);
    progress.copied.assign(destinations, 0);
    progress.skipped.assign(destinations, 0);
    progress.failed.assign(destinations, 0);
    progress.file_start_destination_done.assign(destinations, 0);
    // The length of this vector is what destination_count() reports, so it must stay equal to that
    // of the other per-destination vectors.
    progress.destination_states.assign(destinations, transfer::DestinationState::Live);
    progress.started_at = now;
    return progress;
}

std::vector<FileRowText> initial_file_rows(const transfer::TransferRequest& request) {
    const auto lists = request.plan.destination_lists();
    const std::size_t destinations = disk_destination_count(request);
    std::vector<FileRowText> rows;
    for (std::size_t i = 0; i < request.plan.primary.size(); ++i) {
        const plan::PlannedFile& entry = request.plan.primary[i];
        FileRowText row{
            row_name(entry), base::format_bytes(entry.source->size), {}, base::media_type_of(entry.source->kind)};
        // The same index is used in every destination's list, so each list must run parallel to
        // the primary one, entry for entry.
        for (std::size_t d = 0; d < destinations; ++d)
            row.cells.push_back(lists[d][i].already_there
                                    ? FileCell{"Skipped · already there", 0.0F, CellState::skipped}
                                    : FileCell{"Waiting", 0.0F, CellState::waiting});
        // Cloud cells follow the disk cells, so a column below the disk destination count is
        // always a disk one. Both texts carry the waiting state; only the wording tells an upload
        // that reads the source from one that comes later.
        for (const transfer::CloudDestination& cloud : request.cloud_destinations)
            row.cells.push_back({cloud.from_source ? "Waiting" : "After the transfer", 0.0F, CellState::waiting});
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string build_route_text(const TransferProgress& progress) {
    std::vector<std::string> names;
    bool all_live = true;
    for (std::size_t i = 0; i < progress.destination_names.size(); ++i) {
        // A name without a state counts as live. Any other state than Live, a full disk included,
        // marks the name as lost and changes the separator for the whole line; cloud names have no
        // influence on it.
        const bool live = i >= progress.destination_states.size() ||
                          progress.destination_states[i] == transfer::DestinationState::Live;
        all_live = all_live && live;
        names.push_back(live ? progress.destination_names[i] : fmt::format("{} (lost)", progress.destination_names[i]));
    }
    names.insert(names.end(), progress.cloud_names.begin(), progress.cloud_names.end());
    return fmt::format("{} → {}", progress.source_name, fmt::join(names, all_live ? " + " : ", "));
}

std::string count_noun_text(std::uint64_t n, std::string_view noun) {
    // The plural is formed by adding an "s" to the end, so the noun must be one whose last word
    // takes it, as "failed upload" does.
    return n == 1 ? fmt::format("1 {}", noun) : fmt::format("{} {}s", n, noun);
}

std::string join_with_and(const std::vector<std::string>& names) {
    if (names.empty()) return {};
    if (names.size() == 1) return names.front();
    // At least two names are left at this point, so the range without the last one is never empty
    // and "and" always has something before it.
    return fmt::format("{} and {}", fmt::join(names.begin(), names.end() - 1, ", "), names.back());
}

std::string duration_text(std::uint64_t seconds) {
    if (seconds < 60) return fmt::format("{} s", seconds);
    if (seconds < 3600) return fmt::format("{} min {} s", seconds / 60, seconds % 60);
    // Divisions drop the remainder: 3725 s is 1 h with 125 s over, which makes 2 min, and the last
    // 5 s are not shown.
    return fmt::format("{} h {} min", seconds / 3600, seconds % 3600 / 60);
}

std::string files_could_text(std::uint64_t n) {
    return n == 1 ? std::string("One file could") : fmt::format("{} files could", n);
}

double seconds_since(std::chrono::steady_clock::time_point since, std::chrono::steady_clock::time_point now) {
    if (now < since) return 0.0;
    return std::chrono::duration<double>(now - since).count();
}

// A null summary means that the run is still going; the cards then rely on the model's counters
// and states alone.
std::vector<DestinationCard> build_destination_rows(const TransferProgress& progress,
                                                    const transfer::TransferSummary* summary) {
    std::vector<DestinationCard> rows;
    for (std::size_t i = 0; i < progress.destination_count(); ++i) {
        const std::uint64_t counted = progress.copied[i] + progress.failed[i] + progress.skipped[i];
        // Files reported as not copied raise no counter and so stay in the remainder: of 10 files
        // with 6 copied, 1 failed and 1 skipped, 2 remain. The comparison keeps the unsigned
        // subtraction from wrapping around.
        const std::uint64_t remaining = progress.destination_files[i] > counted
                                            ? progress.destination_files[i] - counted
                                            : 0;
        const std::uint64_t summary_not_copied = summary && i < summary->destinations.size()
                                                     ? summary->destinations[i].not_copied
                                                     : 0;
        DestinationCard row;
        // While the run goes on, this number appears only for a disconnected or full destination.
        // A live one sets it back to zero below, as its remaining files may still arrive.
        std::uint64_t not_copied = summary ? summary_not_copied : remaining;
        switch (progress.destination_states[i]) {
            case transfer::DestinationState::Disconnected:
                row.status = "Disconnected", row.state = StatusKind::error;
                break;
            case transfer::DestinationState::Full: row.status = "Full", row.state = StatusKind::error; break;
            case transfer::DestinationState::Live: {
                if (!summary) {
                    // Once a history's check of copies already there has begun, every copy is written: the
                    // destination checked says so, the others wait for it.
                    const auto& check = progress.history_check;
                    row.status = !check                                            ? "Writing"
                                 : check->destination == i && !check->name.empty() ? "Checking"
                                                                                   : "Waiting";
                    // The state is derived from the word just chosen, so a change to the "Waiting"
                    // text has to be made in both places.
                    row.state = row.status == "Waiting" ? StatusKind::paused : StatusKind::busy, not_copied = 0;
                    break;
                }
                // One the summary does not know of never ended clean.
                const transfer::EndState ended = i < summary->destinations.size()
                                                     ? transfer::destination_end_state(*summary, i)
                                                     : transfer::EndState::Stopped;
                row.status = transfer::end_state_word(ended);
                row.state = transfer::ended_clean(ended) ? StatusKind::success : StatusKind::warning;
                break;
            }
        }
        row.summary = fmt::format("Copied {} · Skipped {} · Failed {}", progress.copied[i], progress.skipped[i],
                                  progress.failed[i]);
        if (not_copied != 0) row.summary += fmt::format(" · Not copied {}", not_copied);
        row.name = i < progress.destination_names.size() ? progress.destination_names[i] : std::string();
        row.detail = progress.destination_roots[i];
        row.role = i == 0 && !progress.primary_is_cloud ? "Primary" : "Backup";
        // A destination with nothing to write shows a full bar, which also avoids a division by
        // zero.
        row.progress = progress.destination_bytes[i] == 0 ? 1.0F
                                                          : static_cast<float>(progress.destination_done[i]) /
                                                                static_cast<float>(progress.destination_bytes[i]);
        rows.push_back(std::move(row));
    }
    return rows;
}

CurrentFileText apply_file_started(TransferProgress& progress, const transfer::event::FileStarted& started) {
    const std::size_t c = started.index;
    progress.current_file = c;
    // A file that waits for another ingest was started, and counted, before.
    progress.awaiting_another_ingest = started.awaits_another_ingest;
    if (!started.awaits_another_ingest) ++progress.files_started;
    // These two lines store the base for the file about to be copied. apply_progress and
    // progress_cell subtract it from the running totals, so without it the bytes of earlier files
    // would count towards this one.
    progress.file_start_done = progress.bytes_done;
    progress.file_start_destination_done = progress.destination_done;
    CurrentFileText text;
    text.name = started.name;
    text.extension = extension_of(started.name);
    // An index outside the plan still yields a name and extension, but no size or position. The
    // model has been updated by then, and apply_progress checks the index again before using it.
    if (c >= progress.file_groups.size()) return text;
    text.kind = progress.file_groups[c];
    if (started.awaits_another_ingest) {
        text.detail = fmt::format("{} · {} · waits for another ingest's copy of {}",
                                  group_word(progress.file_groups[c]), base::format_bytes(progress.file_sizes[c]),
                                  started.name);
        return text;
    }
    text.detail = fmt::format("{} · {} · file {} of {}", group_word(progress.file_groups[c]),
                              base::format_bytes(progress.file_sizes[c]), progress.files_started,
                              progress.files_to_copy);
    // The search skips files that need no copy, so the text names the next file that will really
    // be copied. After the last such file it stays empty.
    for (std::size_t q = c + 1; q < progress.file_needed.size(); ++q) {
        if (!progress.file_needed[q]) continue;
        text.next_file = fmt::format("Next: {}", progress.file_names[q]);
        break;
    }
    return text;
}

// Putting a cell back to the waiting state matters for later: when the same file starts again
// without the wait, the last line turns it into "Copying 0%". Cells already skipped, done or
// failed pass through both branches unchanged.
FileCell started_cell(const FileCell& cell, bool awaits_another_ingest) {
    if (awaits_another_ingest)
        return cell.state == CellState::in_progress ? FileCell{"Waiting for another ingest", 0.0F, CellState::waiting}
                                                    : cell;
    if (cell.state != CellState::waiting) return cell;
    return {"Copying 0%", 0.0F, CellState::in_progress};
}

std::optional<float> apply_progress(TransferProgress& progress, const transfer::event::Progress& update) {
    progress.bytes_done = update.bytes_done;
    progress.destination_done = update.destination_bytes;
    // The event brings its own vector, so its length is set to the destination count again;
    // progress_cell and the cards index it without a check.
    progress.destination_done.resize(progress.destination_count(), 0);
    if (!progress.current_file || *progress.current_file >= progress.file_sizes.size()) return std::nullopt;
    // An empty file is treated as one byte long to keep the division below defined.
    const std::uint64_t size = std::max<std::uint64_t>(progress.file_sizes[*progress.current_file], 1);
    const std::uint64_t done = progress.bytes_done > progress.file_start_done
                                   ? progress.bytes_done - progress.file_start_done
                                   : 0;
    return std::min(static_cast<float>(done) / static_cast<float>(size), 1.0F);
}

FileCell progress_cell(const TransferProgress& progress, std::size_t destination) {
    const std::uint64_t size = progress.current_file && *progress.current_file < progress.file_sizes.size()
                                   ? std::max<std::uint64_t>(progress.file_sizes[*progress.current_file], 1)
                                   : 1;
    const std::uint64_t now = progress.destination_done[destination];
    const std::uint64_t base = progress.file_start_destination_done[destination];
    const std::uint64_t d = now > base ? now - base : 0;
    // Bytes beyond the file's size belong to the read-back. With a size of 100, a base of 300 and
    // a current total of 450, the file has 150 bytes done: the first 100 were the copy, and the
    // other 50 give a verifying fraction of 0.5. At exactly 100 the cell still says "Copying".
    const bool verifying = progress.read_back && d > size;
    const float fraction = std::min(static_cast<float>(verifying ? d - size : d) / static_cast<float>(size), 1.0F);
    return {fmt::format("{} {}%", verifying ? "Verifying" : "Copying", base::whole_percent(fraction)), fraction,
            CellState::in_progress};
}

std::vector<FileCell> apply_file_result(TransferProgress& progress, const transfer::event::FileResult& result) {
    ++progress.files_done;
    progress.awaiting_another_ingest = false;
    const std::size_t c = result.index;
    // The needed check mirrors the one made when the media were counted, so only a file that
    // raised the remaining count can lower it.
    if (c < progress.file_needed.size() && progress.file_needed[c] && !result.results.empty()) {
        const auto first = std::find_if(result.results.begin(), result.results.end(),
                                        [](const transfer::DestinationResult& r) {
                                            return r.kind != transfer::DestinationResult::Kind::AlreadyThere;
                                        });
        // The first destination that did not already have the file decides. Done or Failed there
        // takes the file off the remaining media; NotCopied leaves it counted as still on the way.
        if (first != result.results.end() && first->kind != transfer::DestinationResult::Kind::NotCopied)
            --remaining_of(progress, progress.file_groups[c]);
    }
    // A file reached a destination or failed there only once it was read: a file skipped everywhere or
    // never reached was not.
    if (std::any_of(result.results.begin(), result.results.end(), [](const transfer::DestinationResult& r) {
            return r.kind == transfer::DestinationResult::Kind::Done ||
                   r.kind == transfer::DestinationResult::Kind::Failed;
        }))
        ++progress.files_read;
    std::vector<FileCell> cells;
    for (std::size_t i = 0; i < result.results.size(); ++i) {
        const transfer::DestinationResult& r = result.results[i];
        // A result beyond the known destinations still gets its cell, but has no counter to raise.
        const bool counted = i < progress.destination_count();
        switch (r.kind) {
            case transfer::DestinationResult::Kind::Done:
                cells.push_back({progress.read_back ? "Verified" : "Copied", 1.0F, CellState::done});
                if (counted) ++progress.copied[i];
                break;
            case transfer::DestinationResult::Kind::AlreadyThere:
                cells.push_back({"Skipped · already there", 0.0F, CellState::skipped});
                if (counted) ++progress.skipped[i];
                break;
            case transfer::DestinationResult::Kind::Failed:
                cells.push_back({fmt::format("Failed · {}", r.failure), 0.0F, CellState::failed});
                if (counted) ++progress.failed[i];
                break;
            // No counter moves here; the destination card finds such files as the difference
            // between its file count and the three counters.
            case transfer::DestinationResult::Kind::NotCopied:
                cells.push_back({"Not copied", 0.0F, CellState::not_done});
                break;
        }
    }
    return cells;
}

ReportStep apply_report(TransferProgress& progress, const transfer::ReportEntry& entry) {
    const bool problem = entry.severity != transfer::Severity::Warning;
    if (problem) ++progress.problems;
    // Only a fatal entry placed at the source sets this flag, and nothing in these steps clears it
    // again, so it holds for the rest of the run.
    if (entry.severity == transfer::Severity::Fatal && entry.place.kind == transfer::ReportPlace::Kind::Source)
        progress.source_failed = true;
    ReportStep step;
    step.line.time = entry.time;
    step.line.severity = transfer::severity_word(entry.severity);
    if (entry.place.kind == transfer::ReportPlace::Kind::Source)
        step.line.where = "Source";
    else
        step.line.where = entry.place.destination != 0 || progress.primary_is_cloud ? "Backup" : "Primary";
    step.line.file = entry.file;
    step.line.message = entry.message;
    step.line.state = problem ? StatusKind::error : StatusKind::warning;
    step.select_log = entry.severity == transfer::Severity::Fatal || progress.problems == 1;
    return step;
}

void apply_destination_state(TransferProgress& progress, const transfer::event::DestinationState& change) {
    // A state for a destination beyond the known ones is dropped. A stored state shows up in both
    // the route text and the cards the next time they are built.
    if (change.destination < progress.destination_states.size())
        progress.destination_states[change.destination] = change.state;
}

void apply_history_check(TransferProgress& progress, const transfer::event::HistoryCheck& check) {
    // Each event replaces the one before, and the value is never reset here. From the first check
    // on, live cards therefore read "Checking" or "Waiting" and do not return to "Writing".
    progress.history_check = check;
}

}  // namespace reelwarden::transfer_window
