#pragma once
// The Ingest window's source card: the source and its three background tasks (the scan, the capture dates
// and the subfolder listing), its menu and its subfolder choice.
#include <QString>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "clock/clock.h"
#include "plan/plan.h"
#include "ui/bg.h"
#include "ui/ingest/ingest_source.h"

namespace reelwarden::exiftool {
class ExifToolPool;
}

namespace reelwarden::ui::ingest {

class IngestJobs;
class IngestTimeShift;
class IngestUi;
class IngestVolumeList;
class IngestWindowState;

class IngestSourceCard {
public:
    IngestSourceCard(IngestUi& ui, IngestVolumeList& volume_list, IngestTimeShift& time_shift, IngestJobs& jobs)
        : ui_(ui), volume_list_(volume_list), time_shift_(time_shift), jobs_(jobs) {}
    void install_handlers(IngestWindowState& window, const std::weak_ptr<IngestUi>& self);

    // Whether a source equal to the current one is read again: the user's choice of it is, and so is the
    // source the window opens with again (an ingest or the day may have changed it), while what only
    // restates it (a volume listing) keeps what was read.
    enum class Reading { IfChanged, Again };
    void set_source(std::optional<IngestSource> source, Reading reading = Reading::IfChanged);
    // Forgets the source without what a change starts: the set_source that follows starts from none.
    void clear_source() { source_.reset(); }
    void source_summary();
    const std::optional<IngestSource>& source() const { return source_; }
    const std::optional<SourceScan>& source_scan() const { return source_scan_; }
    std::uint64_t source_generation() const { return source_generation_; }
    // The folder last ingested from, offered again when the window opens in folder mode.
    const std::optional<std::filesystem::path>& last_folder_source() const { return last_folder_source_; }
    void set_last_folder_source(std::optional<std::filesystem::path> folder) {
        last_folder_source_ = std::move(folder);
    }

    using ScanResult = std::expected<SourceScan, std::string>;  // without the capture dates
    void on_source_scanned(std::uint64_t generation, bg::Outcome<ScanResult> result);
    // Reads the capture dates of the scan shown, once: with ExifTool, after its start when it still starts.
    void read_capture_dates();
    using CaptureResult = std::pair<clock::CaptureMap, clock::ClockCheck>;
    void on_capture_dates(std::uint64_t generation, bg::Outcome<CaptureResult> result);
    void on_source_listing(const std::filesystem::path& listed, bg::Outcome<std::vector<std::string>> result);

    // The card's menu ("eject", "remove", "reveal") and its subfolder list.
    void source_action(const QString& word);
    void choose_source_folder(const QString& subfolder);

private:
    IngestUi& ui_;
    // The parts it calls.
    IngestVolumeList& volume_list_;  // the volumes it ejects and the rows that show the source
    IngestTimeShift& time_shift_;    // the shifts, forgotten and recalled with the source
    IngestJobs& jobs_;               // a preparation waiting for the capture dates
    std::optional<IngestSource> source_;
    std::optional<SourceScan> source_scan_;
    std::uint64_t source_generation_ = 0;
    std::uint64_t captures_read_for_ = 0;     // the generation whose capture read was started
    std::optional<std::string> scan_notice_;  // the notice of the last failed scan, until a scan succeeds
    std::optional<std::filesystem::path> last_folder_source_;
    std::vector<std::string> listed_subfolders_;  // the source's, by their names' own bytes
};

}  // namespace reelwarden::ui::ingest
