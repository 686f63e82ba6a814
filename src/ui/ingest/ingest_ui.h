#pragma once
// The Ingest window's controller: one per process, built at start-up with the three windows it drives
// (the Ingest window, the metadata template dialog and the transfer window). It owns the parts that each
// control one job of the window and wires their handlers; the parts reach the window only through its
// state objects and each other through the references each is built with, which its header shows. Disk
// work runs through bg::spawn and comes back to the parts' handlers, which drop results that are no
// longer wanted.
#include <QTimer>

#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "exiftool/exiftool.h"
#include "ingest_window/health_texts.h"
#include "settings/settings.h"
#include "ui/ingest/ingest_destinations.h"
#include "ui/ingest/ingest_drive_health.h"
#include "ui/ingest/ingest_drops.h"
#include "ui/ingest/ingest_jobs.h"
#include "ui/ingest/ingest_options.h"
#include "ui/ingest/ingest_source_card.h"
#include "ui/ingest/ingest_time_shift.h"
#include "ui/ingest/ingest_volume_list.h"
#include "ui/ingest/ingest_window_state.h"
#include "ui/ingest/metadata_template_dialog_state.h"
#include "ui/transfer/transfer_controller.h"
#include "ui/window_host.h"

namespace reelwarden::ui::ingest {

// Opens folders as sheets; `list_again` lists again those whose sheet is open already (what they hold may
// have changed since).
using OpenFoldersHandler =
    std::function<void(std::vector<std::filesystem::path> folders, bool in_background, bool list_again)>;
// Folders a run wrote to: sheets open on them list them again, no folder opens.
using FoldersWrittenHandler = std::function<void(std::vector<std::filesystem::path> folders)>;

class IngestUi : public std::enable_shared_from_this<IngestUi> {
public:
    IngestUi(std::shared_ptr<settings::Settings> settings, std::optional<std::filesystem::path> settings_path,
             std::shared_ptr<exiftool::ExifToolCell> exiftool);
    ~IngestUi();
    IngestUi(const IngestUi&) = delete;
    IngestUi& operator=(const IngestUi&) = delete;

    // The windows, made hidden by ingest_ui::build.
    WindowHost& ingest_host() { return *ingest_host_; }
    WindowHost& dialog_host() { return *dialog_host_; }
    WindowHost& transfer_host() { return *transfer_host_; }
    IngestWindowState& window() const { return ingest_host_->global<ingest::IngestWindowState>(); }
    MetadataTemplateDialogState& dialog() const { return dialog_host_->global<ingest::MetadataTemplateDialogState>(); }
    QQuickWindow* ingest_window() const;
    void show_window(QQuickWindow* window, const char* what);
    transfer::TransferWindowState& transfer_window() { return transfer_state_; }
    transfer::TransferController& transfer() { return *transfer_; }

    // The parts, one per job of the window.
    IngestSourceCard& source_card() { return source_card_; }
    IngestDestinations& destinations() { return destinations_; }
    IngestVolumeList& volume_list() { return volume_list_; }
    IngestDrops& drops() { return drops_; }
    IngestOptions& options() { return options_; }
    IngestDriveHealth& drive_health() { return drive_health_; }
    IngestTimeShift& time_shift() { return time_shift_; }
    IngestJobs& jobs() { return jobs_; }

    // What the parts share.
    settings::Settings& settings() { return *settings_; }
    const std::shared_ptr<settings::Settings>& shared_settings() const { return settings_; }
    const std::optional<std::filesystem::path>& settings_path() const { return settings_path_; }
    const std::shared_ptr<exiftool::ExifToolCell>& exiftool() const { return exiftool_; }
    const std::shared_ptr<OpenFoldersHandler>& open_folders() const { return open_folders_; }

    // Start-up's hand-ins.
    void set_open_folders_handler(OpenFoldersHandler handler) { *open_folders_ = std::move(handler); }
    void set_folders_written_handler(FoldersWrittenHandler handler) { *folders_written_ = std::move(handler); }
    std::function<void()> on_metadata_template_changed;

    // Opening and closing.
    void open();
    // Hides the window; the keyboard goes to `keyboard_to` when given and shown, else back where it was.
    void close_window(QWindow* keyboard_to = nullptr);
    void close();  // the window's own close: stores the choices first
    void on_refresh_timer();
    bool refresh_timer_active() const { return refresh_timer_.isActive(); }

    // ExifTool still starts: what reads capture dates waits for it rather than take none as read.
    bool exiftool_starting() const { return exiftool_ && exiftool_->starting(); }
    // Looks every tenth of a second until the start has ended, then lets the source card and the jobs go on.
    void wait_for_exiftool();
    void on_exiftool_timer();

    // Derived values, after every change.
    void refresh();
    void update_destination_warnings();
    const std::optional<ingest_window::TransferEstimate>& transfer_estimate() const { return transfer_estimate_; }

    // Used by ingest_ui::build.
    void attach_windows(std::unique_ptr<WindowHost> ingest, std::unique_ptr<WindowHost> dialog,
                        std::unique_ptr<WindowHost> transfer);
    void register_callbacks();

private:
    // The source the window opens with: the one shown before while it is there, else the remembered folder.
    void choose_opening_source(settings::SourceMode mode);
    // The preview's folders below the primary (root, folder) spelt as its drive holds them, listed in the
    // background; each is listed once while the window is open.
    using HeldFolder = std::pair<std::filesystem::path, std::filesystem::path>;
    void spell_held_folders(std::set<HeldFolder> unspelt);
    std::map<HeldFolder, std::filesystem::path> held_folders_;
    bool spelling_held_ = false;

    std::shared_ptr<settings::Settings> settings_;
    std::optional<std::filesystem::path> settings_path_;
    std::shared_ptr<exiftool::ExifToolCell> exiftool_;
    transfer::TransferWindowState transfer_state_;  // before the windows, so it outlives the transfer window's bindings
    std::unique_ptr<WindowHost> ingest_host_;
    std::unique_ptr<WindowHost> dialog_host_;
    std::unique_ptr<WindowHost> transfer_host_;
    std::unique_ptr<transfer::TransferController> transfer_;
    QTimer refresh_timer_;
    QTimer exiftool_timer_;
    std::shared_ptr<OpenFoldersHandler> open_folders_ = std::make_shared<OpenFoldersHandler>();
    std::shared_ptr<FoldersWrittenHandler> folders_written_ = std::make_shared<FoldersWrittenHandler>();
    std::optional<ingest_window::TransferEstimate> transfer_estimate_;

    // Each part is built with the parts it calls; some are built after it, and none is called before all are.
    IngestSourceCard source_card_{*this, volume_list_, time_shift_, jobs_};
    IngestDestinations destinations_{*this, volume_list_, drops_, options_, drive_health_, jobs_};
    IngestVolumeList volume_list_{*this, source_card_, destinations_, drops_};
    IngestDrops drops_{*this, source_card_, destinations_, volume_list_};
    IngestOptions options_{*this, source_card_, destinations_};
    IngestDriveHealth drive_health_{*this, destinations_};
    IngestTimeShift time_shift_{*this, source_card_, destinations_, options_};
    IngestJobs jobs_{*this, source_card_, destinations_, options_, time_shift_};
};

namespace ingest_ui {

// Makes the three windows hidden, the transfer controller and the controller, wires them and records the
// volumes mounted now on a thread of its own. The error is the window system's.
std::expected<std::shared_ptr<IngestUi>, std::string> build(std::shared_ptr<settings::Settings> settings,
                                                            std::optional<std::filesystem::path> settings_path,
                                                            std::shared_ptr<exiftool::ExifToolCell> exiftool);

// The mount watcher's action for a newly mounted card: with the Ingest mount action, the card becomes the
// source of the opening Ingest window, unless an ingest is running.
void on_card_mounted(IngestUi& ui, std::filesystem::path root);

}  // namespace ingest_ui

}  // namespace reelwarden::ui::ingest
