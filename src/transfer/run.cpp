/*
 * Carries out a transfer plan file by file and turns the outcome into one shared summary. The loop
 * picks the destinations that still need a file, copies or moves it to them, then adds the results
 * to the per-destination counts and sends them as events. Run state, anchors and summary live in
 * one TransferRun that the failure handlers also change, so a destination lost on one file is
 * skipped from the next one on. Folder flushing, metadata, rows and logs follow the loop in that
 * order, however the loop ended, and the Finished event comes last.
 */
#include "transfer/run.h"

#include <exception>
#include <set>
#include <fmt/format.h>

#include "plan/free_space.h"
#include "reports/trail.h"
#include "transfer/checksum.h"
#include "transfer/copy_file.h"
#include "transfer/copy_in_memory.h"
#include "transfer/destination_writer.h"
#include "transfer/metadata_stage.h"
#include "transfer/part_file.h"
#include "transfer/transfer_run.h"

namespace reelwarden::transfer {
namespace {

using Kind = DestinationResult::Kind;
using platform::FileError;
using platform::FileErrorKind;

bool is_photo(MediaKind kind) { return kind == MediaKind::Raw || kind == MediaKind::Jpeg; }

// Moves the source onto the entry's path by renaming; never replaces a file that is there.
CopyWritten move_file(const plan::PlannedFile& entry, const platform::MountPresence* volume, bool hashing,
                      ProgressSink& progress) {
    // The checks run in order and the first error ends the lambda: volume, parent folders, name
    // collision, rename. The existence check gives a readable message for the common case; a file
    // that appears between it and the rename is still left alone, because the rename itself
    // refuses to replace.
    auto moved = [&]() -> platform::FileResult<void> {
        if (auto present = check_volume(volume); !present) return present;
        if (entry.dest_path.has_parent_path())
            if (auto made = platform::create_folders(entry.dest_path.parent_path()); !made) return made;
        if (platform::path_exists(entry.dest_path))
            return std::unexpected(FileError{FileErrorKind::already_exists, "a file with this name is already there"});
        return platform::rename_no_replace(entry.source.path, entry.dest_path);
    }();
    CopyWritten outcome;
    if (!moved) {
        // A failed move is recorded as an error of the destination, never as CopyFailed, so
        // copy_to hands it to handle_destination_failure and not to handle_unreadable_source.
        outcome.results.push_back(moved.error());
        return outcome;
    }
    // An empty entry means success; copy_to treats a filled one as that destination's error.
    outcome.results.emplace_back();
    send_progress(progress, entry.source.size, {entry.source.size});
    if (hashing) {
        std::atomic<std::uint64_t> unseen{0};
        // The source path no longer exists after the rename, so the checksum is read from the new
        // place. If that read fails, the move still counts as done and the hash stays empty.
        if (auto checksum = xxh64_file(entry.dest_path, unseen)) outcome.hash = *checksum;
    }
    return outcome;
}

// Serves one run only: run() moves the summary out of run_ at its end, so a second call would have
// nothing to start from.
class Runner {
public:
    Runner(const plan::TransferPlan& plan, const TransferOptions& options, const std::atomic<bool>& cancel,
           EventSender events)
        : run_(plan, options, std::move(events)), cancel_(cancel) {}

    std::shared_ptr<const TransferSummary> run() {
        try {
            copy_every_file();
        } catch (const std::exception& fault) {
            stop_on_fault(fault.what());
        } catch (...) {
            stop_on_fault("unknown error");
        }
        sync_folders();
        write_metadata();
        build_rows();
        write_logs();
        // The summary is moved, not copied, so nothing after this line may read run_.summary. The
        // event and the caller share the same immutable object.
        auto summary = std::make_shared<const TransferSummary>(std::move(run_.summary));
        send_event(run_.events, event::Finished{summary});
        return summary;
    }

private:
    // Whatever ended the loop, the files that arrived get their metadata; a fault here is only a warning.
    void write_metadata() {
        try {
            write_copy_metadata(run_);
        } catch (const std::exception& fault) {
            metadata_fault(fault.what());
        } catch (...) {
            metadata_fault("unknown error");
        }
    }

    // The renames that published the copies reach the device before the logs say they are there: each
    // folder is flushed once, after all its copies (each copy's data was flushed before its rename).
    void sync_folders() {
        for (const auto& folder : folders_to_sync_) platform::sync_folder(folder);
    }

    void metadata_fault(std::string_view what) {
        run_.report(Severity::Warning, ReportPlace::source(), "", fmt::format("Metadata not written ({}).", what));
    }

    void copy_every_file() {
        send_start();
        run_.source_anchor = find_anchor(run_.options.source_root);
        // Filled in plan order, so index d means the same destination here, in run_.lists and in
        // the summary. The resize below gives a list without a planned root an empty anchor, which
        // keeps indexing by d in range.
        for (const auto& root : run_.plan.destinations) run_.destination_anchors.push_back(find_anchor(root));
        run_.destination_anchors.resize(run_.lists.size());
        if (!refuse_unmounted_destinations()) return;
        for (const auto& root : run_.plan.destinations) largest_files_.push_back(plan::largest_file_size(root));
        largest_files_.resize(run_.lists.size());
        writers_.resize(run_.lists.size());
        sink_.destination_bytes.assign(run_.lists.size(), 0);
        sink_.last_sent = std::chrono::steady_clock::now();
        sink_.sender = &run_.events;
        // Decided once for the whole run: a checksum is computed when it was asked for, when the
        // verification mode is anything but Transfer, or when log_format is 0.
        hashing_ = run_.options.checksums || run_.options.verification != Verification::Transfer ||
                   run_.options.log_format == 0;

        // The loop counter is a member so that stop_on_fault knows where an exception struck.
        // Paths that stop early have already counted the remaining files and set it to
        // file_count(), so those files are not counted again.
        for (next_uncounted_ = 0; next_uncounted_ < run_.file_count(); ++next_uncounted_)
            if (!copy_one(next_uncounted_)) return;
    }

    // A destination whose drive is not mounted would fill the disk below its mount folder instead. False
    // when none is left to copy to.
    bool refuse_unmounted_destinations() {
        bool any_live = false;
        for (std::size_t d = 0; d < run_.lists.size() && d < run_.plan.destinations.size(); ++d) {
            const auto& devices = run_.options.destination_devices;
            // The device list may be shorter than the destinations; a missing entry is passed on
            // as no chosen device.
            const auto chosen = d < devices.size() ? devices[d] : std::nullopt;
            if (auto message = plan::unmounted_destination_message(run_.plan.destinations[d], chosen)) {
                run_.report(Severity::Error, ReportPlace::dest(d), "", *message);
                lose_destination(run_, d, DestinationState::Disconnected);
            } else {
                any_live = true;
            }
        }
        if (any_live) return true;
        // Nothing has been copied yet, so counting starts at file 0 and covers the entire plan.
        stop_with_no_destination_left(run_, 0);
        next_uncounted_ = run_.file_count();
        return false;
    }

    void send_start() {
        std::uint64_t files = 0;
        std::uint64_t bytes = 0;
        for (std::size_t i = 0; i < run_.file_count(); ++i) {
            if (!run_.plan.needs_copy(i)) continue;
            ++files;
            // Adds the source size once per file, not once per destination: a 20 MB file going to
            // two destinations adds 1 file and 20 MB.
            bytes += run_.lists.front()[i].source.size;
        }
        send_event(run_.events, event::Start{files, bytes});
    }

    // False when the run stops after (or before) this file.
    bool copy_one(std::size_t i) {
        const plan::PlannedFile& primary = run_.lists.front()[i];
        // Only destination 0 supplies photo folders, and it does so before the already-there
        // check, so folders whose photos were copied earlier are included.
        if (run_.is_live(0) && is_photo(primary.source.kind) && primary.dest_path.has_parent_path())
            run_.summary.photo_folders.insert(primary.dest_path.parent_path());

        // Destinations that are still in the run and lack this file. With the file already on
        // destination 0 but not on destination 1, this becomes {1}.
        std::vector<std::size_t> live;
        for (std::size_t d = 0; d < run_.lists.size(); ++d) {
            const plan::PlannedFile& entry = run_.lists[d][i];
            if (!run_.is_live(d)) continue;
            if (!entry.already_there)
                live.push_back(d);
            else
                (void)clear_stale_part(entry.dest_path);  // left by an ingest that ended; the copy is there
        }
        ResultList results = planned_results(i);
        // Comes before the cancel check, so files that need no copying are still counted and
        // reported after a cancel, up to the first one that would need work.
        if (live.empty()) {
            count_and_send(i, results);
            return true;
        }
        if (cancel_.load()) {
            run_.summary.cancelled = true;
            // Includes file i itself, which has not been counted yet. Setting next_uncounted_ to
            // the end marks the rest as accounted for.
            run_.count_rest_as_stopped(i);
            next_uncounted_ = run_.file_count();
            return false;
        }

        send_event(run_.events, event::FileStarted{display_name(primary.source), i});
        // Totals before this file. Progress during the copy builds on them, and the final figure
        // below is computed from base_done, whatever the copy itself reported.
        sink_.base_done = sink_.bytes_done;
        sink_.base_destination_bytes = sink_.destination_bytes;
        // A file too large for a destination's file system fails there before a byte is written.
        std::erase_if(live, [&](std::size_t d) {
            // A size equal to the limit still passes. The predicate has side effects, which is
            // sound because std::erase_if tests each element once: the failure is reported and
            // stored in results, and the destination then drops out of this file's copy.
            if (!largest_files_[d] || primary.source.size <= *largest_files_[d]) return false;
            handle_destination_failure(
                run_, i, d,
                {platform::FileErrorKind::other, "the file is larger than 4 GiB, the most a FAT drive holds in one file"},
                results);
            return true;
        });
        const bool go_on = live.empty() || copy_to(i, live, results);
        // Sets the full size even when the copy failed part way, so overall progress does not fall
        // behind. With 100 bytes done before and a 30-byte file that broke off after 10, the total
        // becomes 130.
        sink_.bytes_done = sink_.base_done + primary.source.size;
        if (!go_on) return false;
        count_and_send(i, results);
        send_event(run_.events, event::Progress{sink_.destination_bytes, sink_.bytes_done});
        for (std::size_t d = 0; d < run_.lists.size(); ++d)
            if (run_.is_live(d)) return true;
        // File i was counted by count_and_send above, so the remainder starts at i + 1.
        stop_with_no_destination_left(run_, i + 1);
        next_uncounted_ = run_.file_count();
        return false;
    }

    // Copies file i to the destinations of `live` and records the results. False when the source is gone
    // and the run stops.
    bool copy_to(std::size_t i, const std::vector<std::size_t>& live, ResultList& results) {
        // copy_or_move picks its writers from sink_.live, so it must hold the same destinations in
        // the same order as entries and volumes.
        sink_.live = live;
        std::vector<plan::PlannedFile> entries;
        std::vector<const platform::MountPresence*> volumes;
        for (const std::size_t d : live) {
            entries.push_back(run_.lists[d][i]);
            const auto& presence = run_.destination_anchors[d].presence;
            // Points into run_.destination_anchors, which must therefore not be resized while a
            // copy is running; it gets its final size before the loop. A destination without a
            // mount presence is passed as null.
            volumes.push_back(presence ? &*presence : nullptr);
        }
        const CopyResult copied = copy_or_move(entries, volumes);
        if (const auto* failure = std::get_if<CopyFailed>(&copied)) {
            // True means the source itself is gone: the handler has recorded this file and counted
            // the rest. Otherwise only this file failed, its results are filled in, and the run
            // goes on.
            if (handle_unreadable_source(run_, i, *failure, live, results)) {
                next_uncounted_ = run_.file_count();
                return false;
            }
            return true;
        }
        const auto& written = std::get<CopyWritten>(copied);
        run_.file_checksums[i] = written.hash;
        run_.written_sizes[i] = written.written_size;
        for (std::size_t k = 0; k < written.results.size(); ++k) {
            // Results are numbered by position in live, not by destination. With live = {1},
            // results[0] belongs to destination 1.
            const std::size_t d = live[k];
            if (written.results[k]) {
                handle_destination_failure(run_, i, d, *written.results[k], results);
            } else {
                results[d] = {Kind::Done, {}};
                // A set, so a folder that receives hundreds of files is flushed once after the
                // loop.
                folders_to_sync_.insert(run_.lists[d][i].dest_path.parent_path());
            }
        }
        return true;
    }

    // Starting point before any copying. A destination that has dropped out keeps NotCopied here,
    // since nothing overwrites it later.
    ResultList planned_results(std::size_t i) const {
        ResultList results;
        for (const auto& list : run_.lists)
            results.push_back({list[i].already_there ? Kind::AlreadyThere : Kind::NotCopied, {}});
        return results;
    }

    // A JPEG that is to receive a colour profile is rewritten in memory; everything else streams.
    CopyResult copy_or_move(std::span<const plan::PlannedFile> entries, std::span<const platform::MountPresence* const> volumes) {
        const TransferOptions& options = run_.options;
        // One rename uses up the source, so only the first live entry is served and the result
        // list has a single element.
        if (options.move_files) return move_file(entries.front(), volumes.front(), hashing_, sink_);
        const plan::ScannedFile& source = entries.front().source;
        // Must come before the small-file case, which would copy a small JPEG without its profile.
        // A JPEG above max_in_memory_jpeg does not take this branch and is copied as it is.
        if (options.embed_profile && source.kind == MediaKind::Jpeg && source.size <= max_in_memory_jpeg)
            return copy_in_memory(entries, volumes, options.embed_profile, options.verification, hashing_, sink_);
        if (source.size <= max_small_file)
            return copy_in_memory(entries, volumes, std::nullopt, options.verification, hashing_, sink_);
        std::vector<DestinationWriter*> writers;
        for (const std::size_t d : sink_.live) {
            // A writer is created when its destination first gets a streamed file and is then
            // reused for later ones, so destinations that only receive small files never get one.
            if (!writers_[d]) writers_[d] = std::make_unique<DestinationWriter>();
            writers.push_back(writers_[d].get());
        }
        return copy_file_to_destinations(entries, writers, volumes, options.verification, hashing_, sink_);
    }

    void count_and_send(std::size_t i, const ResultList& results) {
        for (std::size_t d = 0; d < results.size(); ++d) {
            auto& destination = run_.summary.destinations[d];
            switch (results[d].kind) {
                case Kind::Done: ++destination.copied; break;
                case Kind::AlreadyThere: ++destination.skipped; break;
                case Kind::NotCopied: ++destination.not_copied; break;
                case Kind::Failed: break;  // counted by its entry in `failures`
            }
        }
        run_.results[i] = results;
        send_event(run_.events, event::FileResult{results, i});
    }

    // Whatever throws inside a run still ends it with a report, counts and Finished: nobody is left waiting.
    void stop_on_fault(std::string_view what) {
        run_.report(Severity::Fatal, ReportPlace::source(), "",
                    fmt::format("The transfer stopped unexpectedly ({}).\nFiles not yet reported were not copied.",
                                what));
        // A fault at file 7 of 10, counting from 0, counts files 7, 8 and 9. A fault before the
        // loop leaves the index at 0, so the whole plan is counted.
        if (next_uncounted_ < run_.file_count()) run_.count_rest_as_stopped(next_uncounted_);
        next_uncounted_ = run_.file_count();
    }

    void build_rows() {
        run_.summary.rows.reserve(run_.file_count() * run_.lists.size());
        for (std::size_t i = 0; i < run_.file_count(); ++i) {
            const plan::ScannedFile& source = run_.lists.front()[i].source;
            for (std::size_t d = 0; d < run_.lists.size(); ++d) {
                const plan::PlannedFile& entry = run_.lists[d][i];
                std::optional<DestinationResult> result;
                // Files the run never reached have no stored results; their outcome is then
                // derived from the plan alone.
                if (run_.results[i]) result = (*run_.results[i])[d];
                TransferRow row;
                row.outcome = file_outcome(result, entry.already_there, run_.options.move_files);
                row.size = source.size;
                if (row.outcome.kind == FileOutcome::Kind::Copied || row.outcome.kind == FileOutcome::Kind::Moved) {
                    row.checksum = run_.file_checksums[i];
                    row.size = run_.written_sizes[i].value_or(source.size);  // a copy that took a profile grew
                }
                row.source = source.path;
                row.destination_path = entry.dest_path;
                row.sidecar_path = entry.sidecar_path;
                row.destination = d;
                row.modified = source.modified;
                run_.summary.rows.push_back(std::move(row));
            }
        }
    }

    // The paper trail never stops a run: what cannot be written becomes a warning in the report.
    void write_logs() {
        try {
            for (const reports::TrailWarning& warning : reports::write_transfer_logs(run_.summary, run_.plan.destinations, run_.options))
                run_.report(Severity::Warning, warning.place, "", warning.text);
        } catch (const std::exception& fault) {
            run_.report(Severity::Warning, ReportPlace::source(), "",
                        fmt::format("The transfer logs were not written ({}).", fault.what()));
        }
    }

    TransferRun run_;
    // A reference to the caller's flag, which must outlive the run.
    const std::atomic<bool>& cancel_;
    // Running totals shared by all copy paths; copy_one sets the bases and copy_to the live list
    // before each copy.
    ProgressSink sink_;
    bool hashing_ = false;
    std::vector<std::optional<std::uint64_t>> largest_files_;  // per destination, where its file system limits it
    std::vector<std::unique_ptr<DestinationWriter>> writers_;   // per destination, started at its first file
    std::set<std::filesystem::path> folders_to_sync_;             // folders that received copies
    std::size_t next_uncounted_ = 0;  // the first file whose counts are not yet in the summary
};

}  // namespace

std::shared_ptr<const TransferSummary> run_transfer(const plan::TransferPlan& plan, const TransferOptions& options, const std::atomic<bool>& cancel,
                             EventSender events) {
    // The Runner is a temporary, so its writers and its event sender are destroyed before the
    // caller gets the summary.
    return Runner(plan, options, cancel, std::move(events)).run();
}

}  // namespace reelwarden::transfer
