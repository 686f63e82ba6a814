#include "transfer/run_transfer.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <semaphore>
#include <set>
#include <thread>
#include <utility>
#include <fmt/format.h>

#include "base/escaped_name.h"
#include "base/left_on_card.h"
#include "base/utf8_path.h"
#include "plan/drive_names.h"
#include "plan/free_space.h"
#include "platform/file_info.h"
#include "transfer/checksum.h"
#include "transfer/copy_file.h"
#include "transfer/copy_in_memory.h"
#include "transfer/destination_writer.h"
#include "transfer/metadata_stage.h"
#include "transfer/name_group.h"
#include "transfer/part_file.h"
#include "transfer/run_state.h"
#include "transfer/start_gate.h"

namespace reelwarden::transfer {
namespace {

using Kind = DestinationResult::Kind;
using platform::FileError;
using platform::FileErrorKind;

bool is_photo(base::MediaKind kind) { return kind == base::MediaKind::Raw || kind == base::MediaKind::Jpeg; }

// Adds the folder of `path` to `folders`, unless its text is that of the folder added last (`last`): files
// in a row mostly share their folder, and the folder as a path costs a parse to build and to compare.
void add_folder_of(const base::CompactPath& path, std::set<std::filesystem::path>& folders, std::string& last) {
    const std::string_view text = path.native();
    const std::string_view folder = text.substr(0, std::min(text.rfind('/'), text.size()));
    if (folder == last) return;
    last = folder;
    folders.insert(path.parent_path());
}

// Moves the source onto the entry's path by renaming; never replaces a file that is there.
CopyWritten move_file(const plan::PlannedFile& entry, const DestinationVolume* volume, bool hashing,
                      ProgressSink& progress) {
    auto moved = [&]() -> platform::FileResult<void> {
        if (auto present = check_volume(volume); !present) return present;
        if (entry.dest_path.has_parent_path())
            if (auto made = platform::create_folders(entry.dest_path.parent_path()); !made) return made;
        if (platform::path_exists(entry.dest_path))
            return std::unexpected(FileError{FileErrorKind::already_exists, "a file with this name is already there"});
        return platform::rename_no_replace(entry.source->path, entry.dest_path);
    }();
    CopyWritten outcome;
    if (!moved) {
        outcome.results.push_back(moved.error());
        return outcome;
    }
    outcome.results.emplace_back();
    send_progress(progress, entry.source->size, {entry.source->size});
    if (hashing) {
        std::atomic<std::uint64_t> unseen{0};
        if (auto checksum = xxh64_file(entry.dest_path, unseen)) outcome.hash = *checksum;
    }
    return outcome;
}

class Runner {
public:
    Runner(const plan::TransferPlan& plan, const TransferOptions& options, const std::atomic<bool>& cancel,
           EventSender events, TrailWriter write_trail)
        : run_(plan, options, std::move(events)), cancel_(cancel), write_trail_(std::move(write_trail)) {}

    std::shared_ptr<const TransferSummary> run() {
        try {
            copy_every_file();
            judge_taken_names();
        } catch (const std::exception& fault) {
            stop_on_fault(fault.what());
        } catch (...) {
            stop_on_fault("unknown error");
        }
        read_ahead_.reset();  // no source stays open past the copies
        sync_folders();
        write_metadata();
        write_logs();
        auto summary = std::make_shared<const TransferSummary>(std::move(run_.summary));
        send_event(run_.events, event::Finished{summary});
        return summary;
    }

private:
    // A file whose name another ingest had taken on some destinations (still NotCopied in `results` there).
    struct TakenName {
        std::size_t file = 0;
        std::vector<std::size_t> destinations;
        ResultList results;
    };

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
        report_what_stays_on_the_source();
        run_.source_anchor = find_anchor(run_.options.source_root);
        for (const auto& root : run_.plan.destinations) run_.destination_anchors.push_back(find_anchor(root));
        run_.destination_anchors.resize(run_.lists.size());
        volumes_by_destination_ = std::vector<DestinationVolume>(run_.lists.size());
        for (std::size_t d = 0; d < run_.lists.size(); ++d)
            if (const auto& presence = run_.destination_anchors[d].presence)
                volumes_by_destination_[d].presence = &*presence;
        unlocked_reported_.assign(run_.lists.size(), false);
        if (!refuse_unmounted_destinations()) return;
        for (const auto& root : run_.plan.destinations) largest_files_.push_back(plan::largest_file_size(root));
        largest_files_.resize(run_.lists.size());
        writers_.resize(run_.lists.size());
        name_groups_.resize(run_.lists.size());
        last_folders_to_sync_.resize(run_.lists.size());
        sink_.destination_bytes.assign(run_.lists.size(), 0);
        sink_.last_sent = std::chrono::steady_clock::now();
        sink_.sender = &run_.events;
        hashing_ = run_.options.checksums || run_.options.verification != settings::Verification::Transfer ||
                   run_.options.log_format == settings::LogFormat::AscMhl;

        for (std::size_t i = 0; i < run_.file_count();) {
            next_uncounted_ = i;
            std::size_t after = i + 1;
            const Route route = route_of(i);
            if (!(route == Route::Batched ? copy_batches(i, after) : copy_one(i, route, after))) return;
            i = after;
        }
    }

    // What the source holds beyond the plan is named: a folder that could not be read is a problem of the run,
    // as no destination holds its files; a file that no copy takes is a warning. So is what the preparation
    // found to say.
    void report_what_stays_on_the_source() {
        for (const std::string& warning : run_.options.start_warnings)
            run_.report(Severity::Warning, ReportPlace::source(), "", warning);
        const base::LeftOnCard& left = run_.options.left_on_card;
        const auto below = [&](const std::filesystem::path& path) {
            return base::escaped_name(base::path_below(path, run_.options.source_root));
        };
        for (const base::UnreadFolder& folder : left.unread) {
            run_.summary.unread_folders.push_back(folder);
            run_.report(Severity::Error, ReportPlace::source(),
                        base::escaped_name(base::unread_place(folder, run_.options.source_root)),
                        fmt::format("Could not be read: {}. {}", folder.message,
                                    folder.file ? "It was not copied." : "The files in it were not copied."));
        }
        const std::string& source = run_.options.source_name;
        for (const auto& file : left.outside_layout)
            run_.report(Severity::Warning, ReportPlace::source(), below(file),
                        fmt::format("Stays on {}: outside the camera's folders.", source));
        for (const auto& file : left.without_kind)
            run_.report(Severity::Warning, ReportPlace::source(), below(file),
                        fmt::format("Stays on {}: no photo, video or audio.", source));
        for (const auto& file : left.leading_out)
            run_.report(Severity::Warning, ReportPlace::source(), below(file),
                        fmt::format("Stays on {}: a link that leads out of the card.", source));
    }

    // A destination whose drive is not mounted would fill the disk below its mount folder instead. False
    // when none is left to copy to.
    bool refuse_unmounted_destinations() {
        bool any_live = false;
        for (std::size_t d = 0; d < run_.lists.size() && d < run_.plan.destinations.size(); ++d) {
            const auto& devices = run_.options.destination_devices;
            const auto chosen = d < devices.size() ? devices[d] : std::nullopt;
            if (auto message = plan::unmounted_destination_message(run_.plan.destinations[d], chosen)) {
                run_.report(Severity::Error, ReportPlace::dest(d), "", *message);
                lose_destination(run_, d, DestinationState::Disconnected);
            } else {
                any_live = true;
            }
        }
        if (any_live) return true;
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
            bytes += run_.lists.front()[i].source->size;
        }
        send_event(run_.events, event::Start{files, bytes});
    }

    // The routes a file is copied on, chosen in route_of alone. Each reads the source once and, with Source
    // verification, ends in its second read (verify_source_reread); a moved file is not read.
    enum class Route : std::uint8_t {
        Batched,       // copy_batches: small files read whole together and handed to each writer at once
        HeldInMemory,  // copy_or_move: read whole and written on this thread (a JPEG that takes a colour
                       // profile, or a small file a destination refuses by its name)
        Streamed,      // copy_or_move: chunk by chunk to the writers, one file at a time
        Chained,       // copy_chain: streamed, the next file written while the writers finish this one
        Moved,         // copy_or_move: renamed onto the first destination
    };

    Route route_of(std::size_t i) const {
        const plan::ScannedFile& source = *run_.lists.front()[i].source;
        if (run_.options.move_files) return Route::Moved;
        // Source verification reads each source again before its results, which may stop the run: its files
        // are not chained.
        if (!takes_profile(source) && source.size > max_small_file)
            return run_.options.verification == settings::Verification::Source ? Route::Streamed : Route::Chained;
        // A name a destination refuses fails there before anything is read, so that file goes on its own.
        if (source.size <= max_batched_file && has_somewhere_to_go(i) && !has_refused_name(i)) return Route::Batched;
        return Route::HeldInMemory;
    }

    // File i on a route other than Batched. False when the run stops after (or before) it; `after` becomes the
    // first file past those copied.
    bool copy_one(std::size_t i, Route route, std::size_t& after) {
        note_photo_folder(i);
        std::vector<std::size_t> live = destinations_to_copy(i);
        ResultList results = planned_results(i);
        if (live.empty()) {
            count_and_send(i, results);
            return true;
        }
        if (stopped_by_cancel(i)) return false;

        start_file(i);
        // A file too large for a destination's file system, or a name no drive here holds, fails there before
        // a byte is read or written.
        std::erase_if(live, [&](std::size_t d) {
            if (auto refused = refused_name(i, d)) {
                handle_destination_failure(run_, i, d, {platform::FileErrorKind::other, std::move(*refused)}, results);
                return true;
            }
            if (!too_large_for(i, d)) return false;
            handle_destination_failure(run_, i, d,
                                       {platform::FileErrorKind::other,
                                        "the file is larger than 4 GiB, the most a FAT drive holds in one file"},
                                       results);
            return true;
        });
        if (!live.empty() && route == Route::Chained)
            return copy_chain(begin_streamed(i, std::move(live), std::move(results), false), after);
        return finish_file(i, live.empty() || copy_to(i, route, live, results), results);
    }

    std::optional<std::string> refused_name(std::size_t i, std::size_t d) const {
        return plan::name_no_drive_holds(run_.lists[d][i].dest_path, run_.plan.destinations[d]);
    }

    // True when a destination still to copy file i to refuses its name.
    bool has_refused_name(std::size_t i) const {
        for (std::size_t d = 0; d < run_.lists.size(); ++d)
            if (run_.is_live(d) && !run_.lists[d][i].already_there && refused_name(i, d)) return true;
        return false;
    }

    bool too_large_for(std::size_t i, std::size_t d) const {
        return largest_files_[d] && run_.lists.front()[i].source->size > *largest_files_[d];
    }

    void note_photo_folder(std::size_t i) {
        const plan::PlannedFile& primary = run_.lists.front()[i];
        if (run_.is_live(0) && is_photo(primary.source->kind) && primary.dest_path.has_parent_path())
            add_folder_of(primary.dest_path, run_.summary.photo_folders, last_photo_folder_);
    }

    // The live destinations that lack file i. A stale part file beside a copy already there goes.
    std::vector<std::size_t> destinations_to_copy(std::size_t i) {
        std::vector<std::size_t> live;
        for (std::size_t d = 0; d < run_.lists.size(); ++d) {
            const plan::PlannedFile& entry = run_.lists[d][i];
            if (!run_.is_live(d)) continue;
            if (!entry.already_there)
                live.push_back(d);
            else
                (void)clear_stale_part(entry.dest_path, volume_of(d));  // left by an ingest that ended
        }
        return live;
    }

    bool has_somewhere_to_go(std::size_t i) const {
        for (std::size_t d = 0; d < run_.lists.size(); ++d)
            if (run_.is_live(d) && !run_.lists[d][i].already_there) return true;
        return false;
    }

    bool stopped_by_cancel(std::size_t i) {
        if (!cancel_.load()) return false;
        stop_as_cancelled(i);
        return true;
    }

    void stop_as_cancelled(std::size_t i) {
        run_.summary.cancelled = true;
        run_.count_rest_as_stopped(i);
        next_uncounted_ = run_.file_count();
    }

    void start_file(std::size_t i, bool announced = false) {
        if (!announced) announce(i);
        sink_.base_done = sink_.bytes_done;
        sink_.base_destination_bytes = sink_.destination_bytes;
    }

    void announce(std::size_t i) {
        send_event(run_.events, event::FileStarted{display_name(*run_.lists.front()[i].source), i});
    }

    // After file i was copied (`go_on` false: the run stops): its counts and results. False when the run
    // stops, also because no destination is left.
    bool finish_file(std::size_t i, bool go_on, const ResultList& results) {
        sink_.bytes_done = sink_.base_done + run_.lists.front()[i].source->size;
        if (!go_on) return false;
        count_and_send(i, results);
        send_event(run_.events, event::Progress{sink_.destination_bytes, sink_.bytes_done});
        for (std::size_t d = 0; d < run_.lists.size(); ++d)
            if (run_.is_live(d)) return true;
        stop_with_no_destination_left(run_, i + 1);
        next_uncounted_ = run_.file_count();
        return false;
    }

    // Copies file i on its route to the destinations of `live` and records the results. False when the source
    // is gone and the run stops.
    bool copy_to(std::size_t i, Route route, const std::vector<std::size_t>& live, ResultList& results) {
        sink_.live = live;
        set_entries(i, live);
        return record_copy(i, live, copy_or_move(i, route, entries_, volumes_), results);
    }

    // The file's entries on the destinations of `live`, with their volumes. Assigned rather than built
    // afresh: the entries' strings keep their buffers from file to file.
    void set_entries(std::size_t i, const std::vector<std::size_t>& live) {
        entries_.resize(live.size());
        volumes_.clear();
        for (std::size_t k = 0; k < live.size(); ++k) {
            entries_[k] = run_.lists[live[k]][i];
            volumes_.push_back(volume_of(live[k]));
        }
    }

    DestinationVolume* volume_of(std::size_t d) { return &volumes_by_destination_[d]; }

    // Records how file i went on the destinations of `live`. False when the source is gone and the run stops.
    bool record_copy(std::size_t i, const std::vector<std::size_t>& live, const CopyResult& copied,
                     ResultList& results) {
        if (const auto* failure = std::get_if<CopyFailed>(&copied)) {
            if (handle_unreadable_source(run_, i, *failure, live, results)) {
                next_uncounted_ = run_.file_count();
                return false;
            }
            return true;
        }
        const auto& written = std::get<CopyWritten>(copied);
        run_.note_written(i, written.hash, written.written_size);
        for (std::size_t k = 0; k < written.results.size(); ++k) {
            const std::size_t d = live[k];
            if (written.results[k] && is_taken_by_another_ingest(*written.results[k]))
                taken_now_.push_back(d);  // not copied until judged
            else
                record_written(i, d, written.results[k], written.written_size.has_value(), results);
        }
        return true;
    }

    void record_written(std::size_t i, std::size_t d, const std::optional<FileError>& error, bool profile_embedded,
                        ResultList& results) {
        if (error) {
            handle_destination_failure(run_, i, d, *error, results);
        } else {
            results[d] = {Kind::Done, {}};
            run_.note_copied(d);
            if (profile_embedded) run_.summary.profiles_embedded = true;
            add_folder_of(run_.lists[d][i].dest_path, folders_to_sync_, last_folders_to_sync_[d]);
        }
        if (volumes_by_destination_[d].unlocked.load() && !unlocked_reported_[d]) {
            unlocked_reported_[d] = true;
            report_unlocked_destination(run_, d);
        }
    }

    // A name another ingest was writing is never taken for this file's copy: once that copy has ended, what
    // stands under the name is judged as a copy already there is. The card's bytes are this file on the drive;
    // nothing (that copy failed), and the card's file is copied under the name; other bytes (another camera's
    // photo of the same name), and the card's file takes the next free name beside it, with the rest of its name
    // group (its RAW or JPEG, a clip's sidecars), so that one name there stays one camera's shot. Judged once this
    // run's own copies are through, so that no run waits for another while it holds names the other may wait for.
    void judge_taken_names() {
        judging_ = true;
        for (; next_taken_ < taken_names_.size(); ++next_taken_) {
            TakenName& taken = taken_names_[next_taken_];
            const bool card_there = judge_taken(taken);
            count_and_send(taken.file, taken.results);
            if (card_there) continue;
            // The card is gone: the files still to judge were not copied where their names were taken.
            for (++next_taken_; next_taken_ < taken_names_.size(); ++next_taken_)
                count_and_send(taken_names_[next_taken_].file, taken_names_[next_taken_].results);
            return;
        }
    }

    // Judges file i's taken names, on each destination until it stands there or failed. The card's file is read
    // at most once to compare, and once for the copies it still needs, whichever destinations need them. False
    // when the card is gone.
    bool judge_taken(TakenName& taken) {
        const std::size_t i = taken.file;
        send_event(run_.events, event::FileStarted{display_name(*run_.lists.front()[i].source), i, true});
        std::optional<std::uint64_t> card_checksum;
        std::vector<std::pair<std::size_t, plan::PlannedFile>> pending;
        for (const std::size_t d : taken.destinations) pending.emplace_back(d, entry_to_judge(i, d));
        while (!pending.empty()) {
            std::vector<std::size_t> to_copy;
            std::vector<plan::PlannedFile> copies;
            std::vector<std::pair<std::size_t, plan::PlannedFile>> again;
            for (auto& [d, entry] : pending) {
                if (cancel_.load()) run_.summary.cancelled = true;
                const TransferSummary& ended = run_.summary;
                if (ended.cancelled || ended.no_destination_left || !run_.is_live(d)) continue;
                auto written = wait_until_written_elsewhere(entry.dest_path, d);
                if (written && !*written) {
                    run_.summary.cancelled = true;
                    continue;
                }
                if (!written) {
                    handle_destination_failure(run_, i, d, written.error(), taken.results);
                    continue;
                }
                const Standing standing = standing_at(entry.dest_path, *entry.source, card_checksum);
                switch (standing.kind) {
                    case Standing::Kind::CardsBytes:
                        take_name(i, d, entry);
                        taken.results[d] = {Kind::AlreadyThere, {}};
                        break;
                    case Standing::Kind::OtherBytes: again.emplace_back(d, move_group_on(i, d)); break;
                    case Standing::Kind::Nothing:
                        to_copy.push_back(d);
                        copies.push_back(entry);
                        break;
                    case Standing::Kind::CopyUnreadable:
                        handle_destination_failure(run_, i, d, standing.error, taken.results);
                        break;
                    case Standing::Kind::CardUnreadable:
                        if (!card_unread(i, {d}, standing.error, taken.results)) return false;
                        break;
                }
            }
            if (!to_copy.empty() && !copy_again(i, to_copy, copies, taken.results, again)) return false;
            pending = std::move(again);
        }
        return true;
    }

    // The entry file i is judged by on d: its planned one, or the name its group took there meanwhile.
    plan::PlannedFile entry_to_judge(std::size_t i, std::size_t d) const {
        const auto moved = group_names_.find({i, d});
        return moved != group_names_.end() ? moved->second.entry : run_.lists[d][i];
    }

    // Copies file i once to the destinations of `to_copy`, under the names of `copies`; a name yet another ingest
    // took meanwhile is judged again (`again`). False when the card is gone.
    bool copy_again(std::size_t i, const std::vector<std::size_t>& to_copy,
                    const std::vector<plan::PlannedFile>& copies, ResultList& results,
                    std::vector<std::pair<std::size_t, plan::PlannedFile>>& again) {
        sink_.live = to_copy;
        set_entries(i, to_copy);
        std::copy(copies.begin(), copies.end(), entries_.begin());
        // The file's bytes were counted as it was first copied: this copy adds none, so no count passes its whole.
        ProgressSink counted = sink_;
        sink_.sender = nullptr;
        const Route route = route_of(i) == Route::Chained || route_of(i) == Route::Streamed ? Route::Streamed
                                                                                            : Route::HeldInMemory;
        const CopyResult copied = copy_or_move(i, route, entries_, volumes_);
        sink_ = std::move(counted);
        if (const auto* failure = std::get_if<CopyFailed>(&copied))
            return card_unread(i, to_copy, failure->error, results);
        const auto& copy = std::get<CopyWritten>(copied);
        for (std::size_t k = 0; k < to_copy.size(); ++k) {
            const std::size_t d = to_copy[k];
            const std::optional<FileError>& error = copy.results[k];
            if (error && is_taken_by_another_ingest(*error)) {
                again.emplace_back(d, copies[k]);  // yet another ingest
                continue;
            }
            if (!error) {
                run_.note_written(i, copy.hash, copy.written_size);
                take_name(i, d, copies[k]);
            }
            record_written(i, d, error, copy.written_size.has_value(), results);
        }
        return true;
    }

    // The card's file could not be read while names another ingest took were judged on the destinations of
    // `where`: a card that is gone stops the run as a lost card; else the file fails there with the card's reason.
    // False when the card is gone.
    bool card_unread(std::size_t i, const std::vector<std::size_t>& where, const FileError& error,
                     ResultList& results) {
        if (source_is_gone(run_, error)) {
            report_lost_source(run_, i, where, results);
            return false;
        }
        for (const std::size_t d : where)
            handle_destination_failure(
                run_, i, d,
                {FileErrorKind::other, fmt::format("the card's file could not be read again ({})", error.text)},
                results);
        return true;
    }

    // File i's name on d holds another file: its whole name group takes the first number free there for all its
    // names. Its copies there move to it now (the group's names the run judges later are judged under it); the
    // entry file i is judged by next is file i's under that number.
    plan::PlannedFile move_group_on(std::size_t i, std::size_t d) {
        if (!name_groups_[d]) name_groups_[d].emplace(run_.lists[d]);
        std::vector<std::size_t> members;
        std::vector<std::filesystem::path> planned;
        for (const std::size_t j : name_groups_[d]->members_of(i)) {
            if (run_.lists[d][j].already_there) continue;  // an earlier ingest's copy, not this run's to name
            members.push_back(j);
            planned.push_back(run_.lists[d][j].dest_path.path());
        }
        const std::string base = shared_stem(planned);
        group_names_.erase({i, d});  // its own name was taken now
        std::uint64_t n = 1;
        for (;; ++n) {
            n = first_free_number(planned, base, n);
            if (move_copies_of_group(i, d, members, base, n)) break;
        }
        for (const std::size_t j : members)
            if (j != i && !copied_by_this_run(j, d))
                group_names_.insert_or_assign({j, d}, GroupName{numbered_entry(run_.lists[d][j], base, n), i});
        return numbered_entry(run_.lists[d][i], base, n);
    }

    // Whether file j stands on d as this run copied it: counted so, or copied there while its name on another
    // destination is still to judge.
    bool copied_by_this_run(std::size_t j, std::size_t d) const {
        const auto pending = std::lower_bound(
            taken_names_.begin() + static_cast<std::ptrdiff_t>(next_taken_), taken_names_.end(), j,
            [](const TakenName& taken, std::size_t file) { return taken.file < file; });
        if (pending != taken_names_.end() && pending->file == j) return pending->results[d].kind == Kind::Done;
        return run_.row(j, d).outcome.kind == FileOutcome::Kind::Copied;
    }

    static plan::PlannedFile numbered_entry(const plan::PlannedFile& planned, std::string_view base, std::uint64_t n) {
        plan::PlannedFile entry = planned;
        entry.dest_path = numbered_name(planned.dest_path, base, n);
        if (!planned.sidecar_path.empty()) entry.sidecar_path = numbered_name(planned.sidecar_path, base, n);
        return entry;
    }

    // Moves the copies this run made of file i's group members on d under number n: false when a name of it was
    // taken meanwhile, so the group looks further (the copies moved already move on with it).
    bool move_copies_of_group(std::size_t i, std::size_t d, const std::vector<std::size_t>& members,
                              std::string_view base, std::uint64_t n) {
        for (const std::size_t j : members) {
            TransferRow& row = run_.row(j, d);
            if (j == i || !copied_by_this_run(j, d)) continue;
            const plan::PlannedFile entry = numbered_entry(run_.lists[d][j], base, n);
            if (row.destination_path == entry.dest_path) continue;
            auto moved = platform::rename_no_replace(row.destination_path.path(), entry.dest_path.path());
            if (!moved && moved.error().kind == FileErrorKind::already_exists) return false;
            if (!moved) continue;  // it stays where it is, under its own name
            report_moved_with_group(j, d, row.destination_path, entry.dest_path, i);
            row.destination_path = entry.dest_path;
            row.sidecar_path = entry.sidecar_path;
        }
        return true;
    }

    // File j on d went from `from` to `to` with its name group, as file `cause`'s name there held another file.
    void report_moved_with_group(std::size_t j, std::size_t d, const std::filesystem::path& from,
                                 const std::filesystem::path& to, std::size_t cause) {
        run_.report(Severity::Warning, ReportPlace::dest(d), display_name(*run_.lists[d][j].source),
                    fmt::format("{} on {} is now {}, with the rest of its name group: another ingest put another file "
                                "under {}",
                                base::escaped_path(from.filename()), destination_name(run_.options, d),
                                base::escaped_path(to.filename()),
                                base::escaped_path(run_.lists[d][cause].dest_path.filename())));
    }

    // File i on d stands under the name of `entry`: where that is not the planned one, its row and records say
    // so, and the Log says why.
    void take_name(std::size_t i, std::size_t d, const plan::PlannedFile& entry) {
        TransferRow& row = run_.row(i, d);
        if (row.destination_path == entry.dest_path) return;
        if (const auto moved = group_names_.find({i, d}); moved != group_names_.end())
            report_moved_with_group(i, d, row.destination_path, entry.dest_path, moved->second.cause);
        else
            run_.report(Severity::Warning, ReportPlace::dest(d), display_name(*entry.source),
                        fmt::format("{} on {} holds another file, put there during this ingest; the card's file is {}",
                                    base::escaped_path(row.destination_path.filename()),
                                    destination_name(run_.options, d), base::escaped_path(entry.dest_path.filename())));
        row.destination_path = entry.dest_path;
        row.sidecar_path = entry.sidecar_path;
    }

    // Waits while another ingest writes `path` on destination d: true once none does, false when the run is
    // cancelled meanwhile.
    platform::FileResult<bool> wait_until_written_elsewhere(const std::filesystem::path& path, std::size_t d) {
        for (;;) {
            auto cleared = clear_stale_part(path, volume_of(d));
            if (cleared) return true;
            if (cleared.error().kind != FileErrorKind::locked_elsewhere) return std::unexpected(cleared.error());
            if (cancel_.load()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    struct Standing {
        enum class Kind : std::uint8_t { Nothing, CardsBytes, OtherBytes, CopyUnreadable, CardUnreadable };
        Kind kind = Kind::Nothing;
        FileError error{};  // why the copy there, or the card's file, could not be read
    };

    // What stands under `path`, compared with the card's file as the engine copies it (a JPEG perhaps with a
    // colour profile embedded): by its size, then read from the medium. `card_checksum` keeps the card's file's
    // checksum for the next destination.
    static Standing standing_at(const std::filesystem::path& path, const plan::ScannedFile& source,
                                std::optional<std::uint64_t>& card_checksum) {
        if (!platform::file_info(path) && !platform::path_exists(path)) return {};
        using Compared = CopyComparison::Kind;
        const CopyComparison compared = compare_with_source(path, source.path, &card_checksum);
        switch (compared.kind) {
            case Compared::Matches: return {Standing::Kind::CardsBytes};
            case Compared::Differs: return {Standing::Kind::OtherBytes};
            case Compared::CopyUnreadable:
                // The other ingest moved its copy on with its name group between the look and the read.
                if (!platform::file_info(path) && !platform::path_exists(path)) return {};
                return {Standing::Kind::CopyUnreadable,
                        {FileErrorKind::other, fmt::format("{}, put there during this ingest, cannot be read",
                                                           base::escaped_path(path.filename()))}};
            case Compared::SourceUnreadable: return {Standing::Kind::CardUnreadable, compared.source_error};
        }
        return {Standing::Kind::OtherBytes};
    }

    ResultList planned_results(std::size_t i) const {
        ResultList results;
        for (const auto& list : run_.lists)
            results.push_back({list[i].already_there ? Kind::AlreadyThere : Kind::NotCopied, {}});
        return results;
    }

    // File i on the route Moved, HeldInMemory or Streamed.
    CopyResult copy_or_move(std::size_t i, Route route, std::span<const plan::PlannedFile> entries,
                            std::span<DestinationVolume* const> volumes) {
        const TransferOptions& options = run_.options;
        if (route == Route::Moved) return move_file(entries.front(), volumes.front(), hashing_, sink_);
        if (route == Route::HeldInMemory) {
            auto held = hold_file(entries.front(), profile_for(*entries.front().source), hashing_);
            if (!held) return held.error();
            return copy_held_file(*held, entries, volumes, options.verification, sink_);
        }
        std::vector<DestinationWriter*> writers;
        for (const std::size_t d : sink_.live) writers.push_back(&writer(d));
        return copy_file_to_destinations(source_start(i), entries, writers, volumes, options.verification, sink_,
                                         [this, i] { read_ahead(i + 1); });
    }

    // A streamed file in a chain, with what its copy works on for as long as it goes.
    struct StreamedFile {
        std::size_t file = 0;
        std::vector<std::size_t> live;  // the destinations its copy began on
        std::vector<bool> named;        // per entry of `live`: its copy takes its name (false: removed)
        ResultList results;
        std::vector<plan::PlannedFile> entries;
        std::vector<DestinationVolume*> volumes;
        std::vector<DestinationWriter*> writers;
        std::unique_ptr<StreamedCopy> copy;  // last: goes first, while what it works on is still there
    };

    // Whether file i may be written while the file before it is being finished: it streams, goes somewhere,
    // and no destination refuses it before a byte is written.
    bool follows_in_chain(std::size_t i) const {
        if (i >= run_.file_count() || route_of(i) != Route::Chained || cancel_.load()) return false;
        bool somewhere = false;
        for (std::size_t d = 0; d < run_.lists.size(); ++d) {
            if (!run_.is_live(d) || run_.lists[d][i].already_there) continue;
            if (too_large_for(i, d) || refused_name(i, d)) return false;
            somewhere = true;
        }
        return somewhere;
    }

    // `ahead`: file i is not started yet; its copies wait for their names until the run starts it.
    std::unique_ptr<StreamedFile> begin_streamed(std::size_t i, std::vector<std::size_t> live, ResultList results,
                                                 bool ahead) {
        auto streamed = std::make_unique<StreamedFile>();
        streamed->file = i;
        streamed->live = std::move(live);
        streamed->named.assign(streamed->live.size(), true);
        streamed->results = std::move(results);
        for (const std::size_t d : streamed->live) {
            streamed->entries.push_back(run_.lists[d][i]);
            streamed->volumes.push_back(volume_of(d));
            streamed->writers.push_back(&writer(d));
        }
        streamed->copy = std::make_unique<StreamedCopy>(source_start(i), streamed->entries, streamed->writers,
                                                        streamed->volumes, run_.options.verification, true, ahead);
        return streamed;
    }

    // Streamed files from `current` (started) on: while the writers flush, read back and name one file, the
    // next is read and written. It is started (announced, cancel read, its copies named) only once the one
    // before is recorded, so files start, show progress and end one at a time as ever. `after` becomes the
    // first file past the chain.
    bool copy_chain(std::unique_ptr<StreamedFile> current, std::size_t& after) {
        sink_.live = current->live;
        while (current->copy->send_next(&sink_)) {}
        current->copy->end();
        for (;;) {
            const std::size_t following = current->file + 1;
            std::unique_ptr<StreamedFile> next;
            if (current->copy->read_whole() && follows_in_chain(following))
                next = begin_streamed(following, destinations_to_copy(following), planned_results(following), true);
            std::optional<Turn> turn;
            if (next) {
                while (next->copy->send_next(turn ? &sink_ : nullptr)) {
                    if (turn) continue;
                    if (!current->copy->finished())
                        current->copy->show_progress(sink_);  // the one before is still shown, read back
                    else if ((turn = take_turn(*current, next)) != Turn::Started)
                        break;
                }
                if (!turn || *turn == Turn::Started) next->copy->end();
            }
            if (!turn) turn = take_turn(*current, next);
            if (*turn == Turn::Stopped) return false;
            if (*turn == Turn::Ended) {
                after = following + (next ? 1 : 0);
                return true;
            }
            current = std::move(next);
        }
    }

    enum class Turn { Started, Ended, Stopped };

    // Records `current` once its writers are through, then starts `next` (written ahead meanwhile) on the
    // destinations still live. Started: `next` goes on; Ended: there is no next, or nothing of it is left to
    // copy (it is counted); Stopped: the run stops, and `next` is given up.
    Turn take_turn(StreamedFile& current, std::unique_ptr<StreamedFile>& next) {
        if (!record_streamed(current)) {
            if (next) next->copy->give_up();
            return Turn::Stopped;
        }
        if (!next) return Turn::Ended;
        const std::size_t i = next->file;
        next_uncounted_ = i;
        if (stopped_by_cancel(i)) {
            next->copy->give_up();
            return Turn::Stopped;
        }
        note_photo_folder(i);
        for (std::size_t k = 0; k < next->live.size(); ++k) next->named[k] = run_.is_live(next->live[k]);
        if (std::find(next->named.begin(), next->named.end(), true) == next->named.end()) {
            next->copy->give_up();  // every destination it began on was lost meanwhile
            count_and_send(i, next->results);
            return Turn::Ended;
        }
        next->copy->name(next->named);
        start_file(i);
        sink_.live = next->live;
        return Turn::Started;
    }

    // Records how a streamed file went on the destinations whose copies took their names. False when the run
    // stops.
    bool record_streamed(StreamedFile& streamed) {
        sink_.live = streamed.live;
        CopyResult copied = streamed.copy->result(sink_);
        std::vector<std::size_t> live;
        for (std::size_t k = 0; k < streamed.live.size(); ++k)
            if (streamed.named[k]) live.push_back(streamed.live[k]);
        if (auto* written = std::get_if<CopyWritten>(&copied); written && live.size() < streamed.live.size()) {
            std::vector<std::optional<FileError>> kept;
            for (std::size_t k = 0; k < written->results.size(); ++k)
                if (streamed.named[k]) kept.push_back(std::move(written->results[k]));
            written->results = std::move(kept);
        }
        return finish_file(streamed.file, record_copy(streamed.file, live, copied, streamed.results), streamed.results);
    }

    // The start of file i's read: made while the writers finished the file before it, or now.
    SourceStart source_start(std::size_t i) {
        std::optional<AheadRead> ahead = std::exchange(read_ahead_, std::nullopt);
        if (ahead && ahead->file == i) return std::move(ahead->start);
        return SourceStart(run_.lists.front()[i].source->path, hashing_);
    }

    // While the writers finish a streamed file, the next one's first chunk is read if it streams too; it is
    // written only once that file starts, as any other.
    void read_ahead(std::size_t i) {
        if (judging_ || i >= run_.file_count() || route_of(i) != Route::Streamed || !has_somewhere_to_go(i) ||
            cancel_.load())
            return;
        read_ahead_.emplace(AheadRead{i, SourceStart(run_.lists.front()[i].source->path, hashing_)});
    }

    DestinationWriter& writer(std::size_t d) {
        if (!writers_[d]) writers_[d] = std::make_unique<DestinationWriter>();
        return *writers_[d];
    }

    bool takes_profile(const plan::ScannedFile& source) const {
        return run_.options.embed_profile && source.kind == base::MediaKind::Jpeg && source.size <= max_in_memory_jpeg;
    }

    std::optional<color::DefaultProfile> profile_for(const plan::ScannedFile& source) const {
        return takes_profile(source) ? run_.options.embed_profile : std::nullopt;
    }

    // Files copied from memory, read together and handed to each destination's writer at once.
    struct Batch {
        std::size_t first = 0;
        std::vector<std::expected<HeldFile, CopyFailed>> files;  // a file that could not be read ends it
        std::size_t end() const { return first + files.size(); }
    };

    // File `first` and the small files to copy after it, within the batch limits.
    Batch read_batch(std::size_t first) const {
        Batch batch{first, {}};
        std::uint64_t bytes = 0;
        for (std::size_t i = first; i < run_.file_count() && batch.files.size() < max_batch_files; ++i) {
            const std::uint64_t size = run_.lists.front()[i].source->size;
            if (i > first && (bytes + size > max_batch_bytes || route_of(i) != Route::Batched)) break;
            batch.files.push_back(
                hold_file(run_.lists.front()[i], profile_for(*run_.lists.front()[i].source), hashing_));
            bytes += size;
            if (!batch.files.back()) break;
        }
        return batch;
    }

    // A batch handed to the writers: the destinations each of its files goes to, and one job per destination.
    // Whatever ends the run early, the writers are through with the batch before it goes.
    struct Flight {
        std::vector<std::vector<std::size_t>> live;
        std::vector<BatchJob> jobs;
        std::counting_semaphore<> done{0};
        std::size_t handed = 0;
        bool first_announced = false;  // FileStarted of its first file went as the writers started
        void wait() {
            for (; handed > 0; --handed) done.acquire();
        }
        ~Flight() { wait(); }
    };

    // `announce_first`: no other batch is in flight, so the first file's FileStarted may go now, as the writers
    // start on it, and a cancel that follows it has that file's time to take effect before the next file.
    std::unique_ptr<Flight> hand_off(const Batch& batch, StartGate& gate, bool announce_first) {
        auto flight = std::make_unique<Flight>();
        for (std::size_t i = batch.first; i < batch.end(); ++i) flight->live.push_back(destinations_to_copy(i));
        flight->jobs.resize(run_.lists.size());
        for (std::size_t k = 0; k < batch.files.size(); ++k) {
            const auto& held = batch.files[k];
            if (!held || held->bytes.size() != run_.lists.front()[batch.first + k].source->size) continue;
            for (const std::size_t d : flight->live[k])
                flight->jobs[d].copies.push_back({batch.first + k, &run_.lists[d][batch.first + k], as_bytes(*held),
                                                  held->read_back(run_.options.verification)});
        }
        const bool announcing = announce_first && !flight->live.front().empty();
        if (announcing) gate.open_before(batch.first + 1);
        for (std::size_t d = 0; d < flight->jobs.size(); ++d) {
            BatchJob& job = flight->jobs[d];
            if (job.copies.empty()) continue;
            job.volume = volume_of(d);
            job.gate = &gate;
            job.done = &flight->done;
            job.results.reserve(job.copies.size());
            job.progress.reserve(job.copies.size());
            writer(d).write(job);
            ++flight->handed;
        }
        if (announcing) {
            announce(batch.first);
            flight->first_announced = true;
        }
        return flight;
    }

    // A batch whose files were all read whole may be followed by the next before its results are recorded:
    // a destination changes only by a failure of its own writer, which then attempts nothing more until the
    // run has recorded the failure. With Source verification the results wait for the second read, which
    // may still stop the run.
    bool next_may_follow_at_once(const Batch& batch) const {
        if (run_.options.verification == settings::Verification::Source || cancel_.load()) return false;
        for (std::size_t k = 0; k < batch.files.size(); ++k)
            if (!batch.files[k] || batch.files[k]->bytes.size() != run_.lists.front()[batch.first + k].source->size)
                return false;
        return true;
    }

    // Copies the batches of files held in memory from file `first` on; `after` becomes the first file past
    // them. While the writers write a batch, the next one is read and handed over, so they never wait for
    // the run. Cancel is read once a file, before it starts, by whichever writer reaches it first.
    bool copy_batches(std::size_t first, std::size_t& after) {
        StartGate gate(cancel_, first);
        Batch batch = read_batch(first);
        if (stopped_by_cancel(first)) return false;
        std::unique_ptr<Flight> flight = hand_off(batch, gate, true);
        for (;;) {
            std::optional<Batch> next;
            const std::size_t following = batch.end();
            if (following < run_.file_count() && route_of(following) == Route::Batched) next = read_batch(following);
            std::unique_ptr<Flight> next_flight;
            if (next && next_may_follow_at_once(batch)) next_flight = hand_off(*next, gate, false);
            flight->wait();
            if (!record_batch(batch, *flight, gate)) return false;
            resume_stopped_writers(*flight);
            if (!next) {
                after = following;
                return true;
            }
            if (!next_flight) {
                if (stopped_by_cancel(following)) return false;
                next_flight = hand_off(*next, gate, true);
            }
            flight = std::move(next_flight);  // the last batch's writers are through with it
            batch = std::move(*next);
        }
    }

    // A writer whose copy failed in this batch, now recorded, writes the batches handed over from here on.
    // (One that attempted nothing of it had stopped in an earlier batch, whose resume follows that batch.)
    void resume_stopped_writers(const Flight& flight) {
        for (std::size_t d = 0; d < flight.jobs.size(); ++d) {
            const BatchJob& job = flight.jobs[d];
            if (!job.results.empty() && job.results.back()) writer(d).resume();
        }
    }

    // The results of a batch the writers are through with, file by file as for a file copied on its own; a
    // file the gate does not start (the writers did not) stops the run as cancelled.
    bool record_batch(const Batch& batch, Flight& flight, StartGate& gate) {
        std::vector<std::size_t> taken(flight.jobs.size(), 0);  // per destination, the copies looked at
        for (std::size_t k = 0; k < batch.files.size(); ++k) {
            const std::size_t i = batch.first + k;
            next_uncounted_ = i;
            note_photo_folder(i);
            ResultList results = planned_results(i);
            std::vector<std::size_t> now;  // a destination lost in this batch stopped at its failure
            for (const std::size_t d : flight.live[k])
                if (run_.is_live(d)) now.push_back(d);
            if (now.empty()) {
                count_and_send(i, results);
                continue;
            }
            if (!gate.starts(i)) {
                stop_as_cancelled(i);
                return false;
            }
            start_file(i, k == 0 && flight.first_announced);
            sink_.live = now;
            set_entries(i, now);
            const CopyResult copied = batch.files[k] ? written_from_batch(i, *batch.files[k], now, flight.jobs, taken)
                                                     : CopyResult(batch.files[k].error());
            if (!finish_file(i, record_copy(i, now, copied, results), results)) return false;
        }
        return true;
    }

    static std::span<const std::byte> as_bytes(const HeldFile& held) {
        const std::string_view data = held.written();
        return std::as_bytes(std::span(data.data(), data.size()));
    }

    // How file i, held in memory, went on the destinations of `now` (entries_ set to them). A destination
    // whose writer stopped before the file (at a failure that left it live) gets its copy here, with the rest
    // of its copies of the batch, written together.
    CopyResult written_from_batch(std::size_t i, const HeldFile& held, const std::vector<std::size_t>& now,
                                  std::vector<BatchJob>& jobs, std::vector<std::size_t>& taken) {
        CopyWritten written;
        const plan::ScannedFile& source = *run_.lists.front()[i].source;
        if (held.bytes.size() != source.size) {
            for (std::size_t k = 0; k < now.size(); ++k)
                written.results.push_back(check_copied_size(source.size, held.bytes.size()).error());
            return written;
        }
        std::vector<std::uint64_t> progress;
        for (const std::size_t d : now) {
            BatchJob& job = jobs[d];
            const std::size_t at = taken[d]++;
            if (at >= job.results.size()) write_batch_copies(job, at);
            if (at < job.results.size()) {
                written.results.push_back(std::move(job.results[at]));
                progress.push_back(job.progress[at]);
            } else {
                written.results.push_back(FileError{FileErrorKind::other, "the copy was not started"});
                progress.push_back(0);
            }
        }
        send_progress(sink_, held.bytes.size(), progress);
        return held_copy_outcome(held, entries_, std::move(written), run_.options.verification);
    }

    // A copy on a destination that differs from its source, or that could not be read to tell, stays where it
    // is, and the card's file goes beside it: a problem to look into, said once the file is copied there.
    void report_differing_copies(std::size_t i, const ResultList& results) {
        const auto& differing = run_.plan.differing_copies;
        const auto [first, last] = std::equal_range(
            differing.begin(), differing.end(), plan::DifferingCopy{i},
            [](const plan::DifferingCopy& a, const plan::DifferingCopy& b) { return a.file < b.file; });
        for (auto at = first; at != last; ++at) {
            const plan::DifferingCopy& copy = *at;
            const std::size_t d = copy.destination;
            if (d >= results.size() || results[d].kind != Kind::Done) continue;
            auto& summary = run_.summary.destinations[d];
            (copy.unread.empty() ? summary.differing : summary.unread_copies).push_back(copy.existing);
            const std::string why = copy.unread.empty()
                                        ? std::string("differs from the card")
                                        : fmt::format("could not be read to compare it with the card ({})",
                                                      copy.unread);
            run_.report(Severity::Error, ReportPlace::dest(d), display_name(*run_.lists.front()[i].source),
                        fmt::format("{} on {} {}; the card's file is copied as {}",
                                    base::escaped_path(copy.existing.filename()), destination_name(run_.options, d),
                                    why, base::escaped_path(run_.lists[d][i].dest_path.filename())));
        }
    }

    // A file whose name another ingest had taken on a destination is counted and sent once that is judged.
    void count_and_send(std::size_t i, const ResultList& results) {
        if (!taken_now_.empty()) {
            taken_names_.push_back({i, std::exchange(taken_now_, {}), results});
            return;
        }
        report_differing_copies(i, results);
        for (std::size_t d = 0; d < results.size(); ++d) {
            auto& destination = run_.summary.destinations[d];
            switch (results[d].kind) {
                case Kind::Done: ++destination.copied; break;
                case Kind::AlreadyThere: ++destination.skipped; break;
                case Kind::NotCopied: ++destination.not_copied; break;
                case Kind::Failed: break;  // counted by its entry in `failures`
            }
        }
        run_.record_results(i, results);
        send_event(run_.events, event::FileResult{results, i});
    }

    // Whatever throws inside a run still ends it with a report, counts and Finished: nobody is left waiting.
    void stop_on_fault(std::string_view what) {
        run_.report(
            Severity::Fatal, ReportPlace::source(), "",
            fmt::format("The transfer stopped unexpectedly ({}).\nFiles not yet reported were not copied.", what));
        if (next_uncounted_ < run_.file_count()) run_.count_rest_as_stopped(next_uncounted_);
        next_uncounted_ = run_.file_count();
        taken_now_.clear();
        for (; next_taken_ < taken_names_.size(); ++next_taken_)
            count_and_send(taken_names_[next_taken_].file, taken_names_[next_taken_].results);
    }

    // The paper trail never stops a run: what cannot be written becomes a problem in the report.
    void write_logs() {
        if (!write_trail_) return;
        try {
            for (const TrailWarning& warning :
                 write_trail_(run_.summary, run_.plan.destinations, run_.options, &cancel_, &run_.events)) {
                run_.report(warning.severity, warning.place, "", warning.text);
                if (warning.missing_record) run_.summary.missing_records.push_back({warning.place, warning.text});
                // A Cancel that stopped the trail's long work (a history's check of copies already there)
                // stopped the run all the same.
                if (warning.stopped) run_.summary.cancelled = true;
            }
        } catch (const std::exception& fault) {
            const std::string text = fmt::format("The transfer logs were not written ({}).", fault.what());
            run_.report(Severity::Error, ReportPlace::source(), "", text);
            run_.summary.missing_records.push_back({ReportPlace::source(), text});
        }
    }

    TransferRun run_;
    const std::atomic<bool>& cancel_;
    TrailWriter write_trail_;
    ProgressSink sink_;
    bool hashing_ = false;
    std::vector<std::optional<std::uint64_t>> largest_files_;  // per destination, where its file system limits it
    std::vector<DestinationVolume> volumes_by_destination_;    // per destination, from its anchor; outlives the writers
    std::vector<bool> unlocked_reported_;                      // per destination
    std::vector<std::unique_ptr<DestinationWriter>> writers_;  // per destination, started at its first file
    struct AheadRead {
        std::size_t file = 0;
        SourceStart start;
    };
    std::optional<AheadRead> read_ahead_;  // the next streamed file's first chunk, read while the last finished
    std::set<std::filesystem::path> folders_to_sync_;  // folders that received copies
    std::vector<std::string> last_folders_to_sync_;    // per destination, the last one added
    std::string last_photo_folder_;
    std::vector<plan::PlannedFile> entries_;   // the current file's entries on its live destinations
    std::vector<DestinationVolume*> volumes_;  // and their volumes
    std::size_t next_uncounted_ = 0;           // the first file whose counts are not yet in the summary
    std::vector<std::size_t> taken_now_;       // the current file's destinations where another ingest took its name
    std::vector<TakenName> taken_names_;       // in file order, judged at the end of the run
    std::size_t next_taken_ = 0;               // the first not yet counted
    bool judging_ = false;                     // the run's own copies are through; the taken names are judged
    std::vector<std::optional<NameGroups>> name_groups_;  // per destination, made when a group first moves there
    // Per file and destination still to judge: the name its group moved to there, as file `cause`'s name was taken.
    struct GroupName {
        plan::PlannedFile entry;
        std::size_t cause = 0;
    };
    std::map<std::pair<std::size_t, std::size_t>, GroupName> group_names_;
};

}  // namespace

std::shared_ptr<const TransferSummary> run_transfer(const plan::TransferPlan& plan, const TransferOptions& options,
                                                    const std::atomic<bool>& cancel, EventSender events,
                                                    TrailWriter write_trail) {
    return Runner(plan, options, cancel, std::move(events), std::move(write_trail)).run();
}

}  // namespace reelwarden::transfer
