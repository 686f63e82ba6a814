// The source and its three background tasks: the scan, the capture dates and the subfolder listing.
#include <algorithm>
#include <fmt/format.h>

#include "base/count_text.h"
#include "base/escaped_name.h"
#include "base/format_bytes.h"
#include "base/media_type.h"
#include "base/path_text.h"
#include "camera/card_scan.h"
#include "desktop/qt_text.h"
#include "ingest_window/ingest_preview.h"
#include "ui/ingest/ingest_handlers.h"
#include "ui/ingest/ingest_ui.h"
#include "ui/source_kind_enum.h"
#include "volumes/verification_override.h"

namespace reelwarden::ui::ingest {
namespace {

// Runs off the window's thread, so it takes a path and touches no member. A failure comes back as
// the finished sentence that on_source_scanned puts in the status line; the capture dates stay
// unset for read_capture_dates to fill.
IngestSourceCard::ScanResult source_scan_job(const std::filesystem::path& path) {
    auto scanned = camera::scan_camera_card(path, {.media = {}, .photos = settings::PhotoFilter::Both});
    if (!scanned) return std::unexpected(fmt::format("Can't read {}: {}", path.string(), scanned.error().message));
    return SourceScan{.files = camera::to_scanned_files(scanned->files),
                      .left_on_card = std::move(scanned->left_on_card)};
}

// Caps the window's value from above only: 1 stays 1 and 3 becomes 2, so it can be compared with
// an override's mode.
int verification_index(int value) { return std::min(value, 2); }

}  // namespace

void IngestSourceCard::install_handlers(IngestWindowState& w, const std::weak_ptr<IngestUi>& self) {
    w.on_source_path = weakly(self, &IngestUi::source_card, &IngestSourceCard::choose_source_folder);
    w.on_source_action = weakly(self, &IngestUi::source_card, &IngestSourceCard::source_action);
}

// Every change of source goes through here: it replaces the source, drops what was read for the
// old one and starts the scan and, where needed, the folder listing. Setting none over none reads
// nothing, even with Reading::Again.
void IngestSourceCard::set_source(std::optional<IngestSource> source, Reading reading) {
    const bool same = same_source(source, source_);
    // A source chosen again may have changed on disk since it was read: it is read again, with its folders.
    const bool read = !same || (reading == Reading::Again && source);
    // An override is applied only when the source really changes, so reading the same one again
    // leaves a verification the user picked since then alone.
    if (!same && source) {
        const settings::TransferSettings& transfers = ui_.settings().transfers;
        const int current = verification_index(ui_.window().verification());
        if (const auto mode = volumes::verification_override(transfers, source_short_name(*source));
            mode && static_cast<int>(*mode) != current)
            ui_.window().set_verification(static_cast<int>(*mode));
    }
    // Copied before source_ is overwritten, as the listing decision below needs the path that was
    // shown until now.
    const std::optional<std::filesystem::path> old_path = source_ ? std::optional(source_->path) : std::nullopt;
    source_ = std::move(source);
    if (read) {
        // The scan has to go before the waiting preparation is released below: window_scan_of then
        // finds none, and the old files cannot be handed to it.
        source_scan_.reset();
        // Raised on removal too, so results still under way for the former source no longer match
        // and are dropped.
        ++source_generation_;
        jobs_.on_window_captures_done();  // a Start waiting for the last source's goes on without them
        time_shift_.forget_shifts();
        // The job gets copies of the path and generation, since source_ may change while it runs.
        if (source_)
            bg::spawn(
                ui_.shared_from_this(), [path = scan_path(*source_)] { return source_scan_job(path); },
                [generation = source_generation_](IngestUi& ui, bg::Outcome<ScanResult> result) {
                    ui.source_card().on_source_scanned(generation, std::move(result));
                });
        // Narrowing from the whole card to one subfolder changes the source but not its path, so
        // the folder list stays. A repeated read of an equal source makes this false on purpose,
        // and the folders are listed afresh.
        const bool same_path = !same && old_path && source_ && base::paths_equal(*old_path, source_->path);
        if (!same_path) {
            ui_.window().set_source_folders({});
            if (source_)
                bg::spawn(
                    ui_.shared_from_this(), [path = source_->path] { return source_subfolder_names(path); },
                    [path = source_->path](IngestUi& ui, bg::Outcome<std::vector<std::string>> result) {
                        ui.source_card().on_source_listing(path, std::move(result));
                    });
        }
    }
    // These run even when nothing was read again, so the window matches the stored source; after a
    // reset the summary shows it as scanning.
    source_summary();
    volume_list_.update_volume_rows();
    ui_.refresh();
}

void IngestSourceCard::on_source_scanned(std::uint64_t generation, bg::Outcome<ScanResult> result) {
    // A result started under generation 4 is ignored once the counter stands at 5.
    if (!result || generation != source_generation_) return;
    SourceScan scan;
    if (*result) {
        scan = std::move(**result);
        // A failed scan's notice goes once the source reads again.
        if (scan_notice_ && ui_.window().status_text() == desktop::qt_text(*scan_notice_))
            ui_.window().set_status_text({});
        scan_notice_.reset();
    } else {
        // The scan stays empty but is still stored below, so the summary shows no files instead of
        // scanning forever, and the capture read still runs and releases a waiting Start.
        scan_notice_ = result->error();
        ui_.window().set_status_text(desktop::qt_text(result->error()));
    }
    source_scan_ = std::move(scan);
    source_summary();
    ui_.refresh();
    read_capture_dates();
}

void IngestSourceCard::read_capture_dates() {
    if (!source_scan_ || source_scan_->captures || captures_read_for_ == source_generation_) return;
    // Read before ExifTool is up, every file would count as read without a capture date.
    if (ui_.exiftool_starting()) return ui_.wait_for_exiftool();
    // Marked only after the ExifTool wait above, so a later call for this generation can still
    // start the read. Generations in use begin at 1, which lets 0 stand for no read yet.
    captures_read_for_ = source_generation_;
    std::shared_ptr<exiftool::ExifToolPool> pool = ui_.exiftool() ? ui_.exiftool()->get() : nullptr;
    source_scan_->dates_from_files = !pool;
    bg::spawn(
        ui_.shared_from_this(),
        [files = source_scan_->files, pool = std::move(pool)] { return clock::clock_job_main(files, pool); },
        [generation = source_generation_](IngestUi& ui, bg::Outcome<CaptureResult> capture) {
            ui.source_card().on_capture_dates(generation, std::move(capture));
        });
}

void IngestSourceCard::on_capture_dates(std::uint64_t generation, bg::Outcome<CaptureResult> result) {
    // No waiting Start is released for an outdated result: set_source already did that when it
    // raised the generation.
    if (generation != source_generation_) return;
    if (result) {
        auto& [captures, check] = *result;
        // Recalled while check is still whole; it is moved into the scan just below.
        time_shift_.recall_shifts(check);
        if (source_scan_) {
            source_scan_->captures = std::move(captures);
            source_scan_->check = std::move(check);
        }
        ui_.refresh();
    }
    // Called on a failed read too, or a waiting Start would never go on. It comes after the
    // captures are stored, because the preparation takes them from the scan.
    jobs_.on_window_captures_done();
}

void IngestSourceCard::on_source_listing(const std::filesystem::path& listed,
                                         bg::Outcome<std::vector<std::string>> result) {
    // Matched by path and not by generation: choosing a subfolder raises the generation, yet the
    // listing of the same parent still holds.
    if (!result || !source_ || !base::paths_equal(source_->path, listed)) return;
    // The raw names are kept beside the escaped texts the window gets, so choose_source_folder can
    // find its way back to the real name.
    listed_subfolders_ = std::move(*result);
    QStringList names;
    for (const std::string& name : listed_subfolders_) names.push_back(desktop::qt_text(base::escaped_name(name)));
    ui_.window().set_source_folders(names);
}

void IngestSourceCard::source_summary() {
    IngestWindowState& w = ui_.window();
    if (!source_) {
        w.set_has_source(false);
        w.set_source_detail({});
        return;
    }
    const IngestSource& s = *source_;
    w.set_has_source(true);
    w.set_source_name(desktop::qt_text(volume_display_name(s)));
    w.set_source_kind(source_kind_enum::of(source_kind_of(s)));
    w.set_source_is_volume(s.volume.has_value());
    w.set_source_label(desktop::qt_text(source_shown_name(s)));
    w.set_source_folder(desktop::qt_text(base::escaped_name(s.subfolder.value_or(""))));
    w.set_source_scope(!s.volume        ? QStringLiteral("Whole folder")
                       : s.volume->card ? QStringLiteral("Whole card")
                                        : QStringLiteral("Whole drive"));
    bool is_new = false;
    if (s.volume && s.volume->card) {
        // Held over both the test and the lookup, so the roots cannot change between them. While
        // they are not recorded, no card counts as new.
        std::lock_guard lock(volume_list_.startup_roots()->mutex);
        is_new = volume_list_.startup_roots()->roots && !volume_list_.startup_roots()->roots->contains(s.volume->root);
    }
    w.set_source_is_new(is_new);

    const std::string used = s.volume ? fmt::format("{} used", base::format_bytes(s.volume->used)) : std::string();
    if (!source_scan_) {
        w.set_source_summary(
            desktop::qt_text(s.volume ? fmt::format("{} \u00b7 scanning\u2026", used) : std::string("Scanning\u2026")));
        w.set_source_detail({});
        // -1 tells a count not known yet from a scan that found 0.
        w.set_photo_count(-1);
        w.set_video_count(-1);
        w.set_audio_count(-1);
        return;
    }
    std::uint64_t count = 0, bytes = 0;
    std::array<int, 3> counts{};
    for (const plan::ScannedFile& file : source_scan_->files) {
        // Added before the media test: three photos of 20 bytes and a text file of 5 give 65 bytes
        // but a count of 3. The total is shown for folders; a volume shows its used space.
        bytes += file.size;
        if (!ingest_window::is_media_file(file)) continue;
        ++count;
        // The index must follow photo, video, audio, the order in which the three counts are read
        // out below.
        ++counts[static_cast<std::size_t>(base::media_type_indices.index_of(base::media_type_of(file.kind)))];
    }
    const std::string count_text = base::files_count_text(count);
    w.set_source_summary(
        desktop::qt_text(fmt::format("{} \u00b7 {}", s.volume ? used : base::format_bytes(bytes), count_text)));
    w.set_source_detail(desktop::qt_text(count_text));
    w.set_photo_count(counts[0]);
    w.set_video_count(counts[1]);
    w.set_audio_count(counts[2]);
}

void IngestSourceCard::source_action(const QString& word) {
    if (word == "eject") {
        // A plain folder has no volume to eject, so the word does nothing there.
        if (source_ && source_->volume) volume_list_.eject_volume(*source_->volume);
    } else if (word == "remove") {
        volume_list_.set_auto_source_pending(false);
        set_source(std::nullopt);
    } else if (word == "reveal") {
        if (source_) reveal(scan_path(*source_));
    }
}

void IngestSourceCard::choose_source_folder(const QString& subfolder) {
    if (!source_) return;
    // A copy is edited because set_source compares the new source with the stored one; changing
    // source_ directly would hide the difference.
    IngestSource narrowed = *source_;
    // The window names the subfolder by its text, in which bytes that are not UTF-8 are escaped: the
    // subfolder is the listed one shown so.
    const auto listed = std::ranges::find_if(listed_subfolders_, [&](const std::string& name) {
        return desktop::qt_text(base::escaped_name(name)) == subfolder;
    });
    // Empty text means the whole source. Text that matches no listed folder is taken as the name
    // itself.
    if (subfolder.isEmpty())
        narrowed.subfolder = std::nullopt;
    else
        narrowed.subfolder = listed != listed_subfolders_.end() ? *listed : desktop::utf8_text(subfolder);
    // Picking the subfolder already in use still scans it again.
    set_source(std::move(narrowed), Reading::Again);
}

}  // namespace reelwarden::ui::ingest
