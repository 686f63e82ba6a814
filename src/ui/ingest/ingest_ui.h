#pragma once
// The Ingest window's controller: one per process, built at start-up with the three windows it drives
// (the Ingest window, the metadata template dialog and the transfer window). It reaches its windows only
// through their state objects; disk work runs through bg::spawn and comes back to the handlers below,
// which drop results that are no longer wanted.
#include <QTimer>

#include <array>
#include <atomic>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "clock/time_shift.h"
#include "cloud/upload_queue.h"
#include "exiftool/exiftool.h"
#include "health/health_texts.h"
#include "health/probe.h"
#include "plan/plan_task.h"
#include "settings/settings.h"
#include "transfer/cloud_transfer_log.h"
#include "ui/bg.h"
#include "ui/ingest/ingest_source.h"
#include "ui/transfer/transfer_controller.h"
#include "ui/window_host.h"

namespace reelwarden::ui {

// The last drive probe of one destination role.
struct HealthSlot {
    std::filesystem::path path;
    std::optional<health::DriveProbe> probe;  // none while the probe runs
};

// The roots of the volumes mounted when the program started; none until they are listed.
struct StartupRoots {
    std::mutex mutex;
    std::optional<std::set<std::filesystem::path>> roots;
};

using OpenFoldersHandler = std::function<void(std::vector<std::filesystem::path> folders, bool in_background)>;

class IngestUi : public std::enable_shared_from_this<IngestUi> {
public:
    IngestUi(std::shared_ptr<Settings> settings, std::optional<std::filesystem::path> settings_path,
             std::shared_ptr<ExifToolCell> exiftool);
    ~IngestUi();
    IngestUi(const IngestUi&) = delete;
    IngestUi& operator=(const IngestUi&) = delete;

    // The windows, made hidden by ingest_ui::build.
    WindowHost& ingest_host() { return *ingest_host_; }
    WindowHost& dialog_host() { return *dialog_host_; }
    WindowHost& transfer_host() { return *transfer_host_; }
    IngestWindowState& window() const { return ingest_host_->globals().ingest(); }
    MetadataTemplateDialogState& dialog() const { return dialog_host_->globals().metadata_template_dialog(); }
    TransferWindowState& transfer_window() { return transfer_state_; }
    TransferController& transfer() { return *transfer_; }
    Settings& settings() { return *settings_; }

    // Start-up's hand-ins.
    void set_upload_queue(std::shared_ptr<cloud::UploadQueue> queue);
    void set_open_folders_handler(OpenFoldersHandler handler) { *open_folders_ = std::move(handler); }
    std::function<void()> on_metadata_template_changed;
    // A card mounted while the program runs, taken by the next volume listing.
    void set_pending_source(std::filesystem::path root);

    // Opening and closing.
    void open();
    void close_window();
    void close();  // the window's own close: stores the choices first
    void on_refresh_timer();
    bool refresh_timer_active() const { return refresh_timer_.isActive(); }

    // Derived values, after every change.
    void refresh();
    void update_destination_warnings();
    const std::optional<health::TransferEstimate>& transfer_estimate() const { return transfer_estimate_; }

    // Source.
    void set_source(std::optional<IngestSource> source);
    void source_summary();
    const std::optional<IngestSource>& source() const { return source_; }
    const std::optional<SourceScan>& source_scan() const { return source_scan_; }
    std::uint64_t source_generation() const { return source_generation_; }
    using ScanResult = std::expected<std::vector<plan::ScannedFile>, std::string>;
    void on_source_scanned(std::uint64_t generation, std::shared_ptr<ExifToolPool> pool, bg::Outcome<ScanResult> result);
    using CaptureResult = std::pair<clock::CaptureMap, clock::ClockCheck>;
    void on_capture_dates(std::uint64_t generation, bg::Outcome<CaptureResult> result);
    void on_source_listing(const std::filesystem::path& listed, bg::Outcome<std::vector<std::string>> result);

    // Destinations.
    void set_primary_destination(std::optional<std::filesystem::path> folder);
    void set_backup_destination(std::optional<std::filesystem::path> folder);
    void set_cloud_primary(std::optional<std::string> id);
    void set_cloud_backup(std::optional<std::string> id);
    void assign_path_to_role(int role, const std::filesystem::path& folder);
    std::optional<std::filesystem::path> destination_folder(int which) const;
    void revalidate_destinations();
    // The Volumes list and the destinations' cards as the volumes listed show them; true: a card's
    // name changed.
    bool update_volume_rows();
    // A destination at a volume's root reads as the volume, with a drive glyph, else as its folder;
    // either way its volume can be ejected from its menu.
    bool show_destination_volumes();
    void update_recent_primaries();
    std::vector<std::filesystem::path> recent_destination_rows(const std::filesystem::path& path) const;
    std::optional<Volume> volume_for_path(const std::filesystem::path& path) const;
    void on_free_space(int which, const std::filesystem::path& folder, bg::Outcome<std::optional<std::uint64_t>> result);
    const std::optional<std::string>& cloud_primary() const { return cloud_primary_; }
    const std::optional<std::string>& cloud_backup() const { return cloud_backup_; }

    // Options and templates.
    IngestSettings collect_settings() const;
    void apply_options(const IngestSettings& settings);
    void store_settings();
    void save_settings();
    void open_options();
    void close_options(bool keep);
    void revert_options();
    void save_options_as_defaults();
    void toggle_media_type(int kind);
    void media_types_all(const QString& which);
    void open_template(int kind);
    void reset_template();
    void close_template(bool accept);

    // Starting an ingest.
    void start_ingest();
    using PlanOutcome = bg::Outcome<std::expected<plan::PlanTaskResult, std::string>>;
    void on_ingest_plan(std::uint64_t batch, PlanOutcome result);
    std::expected<void, std::string> begin_ingest(transfer::TransferRequest request, std::vector<cloud::Job> jobs);
    const std::set<std::uint64_t>& batches_in_preparation() const { return batches_in_preparation_; }

    // Volumes.
    void refresh_volumes();
    void on_volume_list(bg::Outcome<std::vector<Volume>> result);
    void eject_volume(const Volume& volume);
    void on_eject(std::string label, bg::Outcome<std::string> result);
    std::vector<Volume> volumes() const;
    bool volumes_listing() const { return volumes_listing_->load(); }
    const std::shared_ptr<StartupRoots>& startup_roots() const { return startup_roots_; }

    // Card menus, dialogs, drops and the Volumes list's words.
    void source_action(const QString& word);
    void destination_action(int role, const QString& word);
    void choose_source_folder(const QString& subfolder);
    void choose_recent_primary(const QString& folder);
    void volume_action(const QString& key, const QString& word);
    QString drag_text(const QString& key) const;
    std::optional<std::filesystem::path> parse_drag_item(int role, const DragData& item) const;
    bool accepts_drop(int role, const DragData& item) const;
    void drop(int role, const DragData& item);
    void choose_folder_dialog(int role);
    void folder_chosen(int role, const std::filesystem::path& folder);
    void open_volume(const Volume& volume);
    void drag_image(double x, double y, double width, double height, double pointer_x, double pointer_y);

    // Health check and speed test.
    void start_drive_probe(int which, bool force);
    std::optional<health::DriveProbe> health_state(int which) const;
    void health_texts();
    void on_drive_probe(int which, const std::filesystem::path& folder, bg::Outcome<health::DriveProbe> result);
    void check_health(int role);
    void close_health();
    void speed_test();
    void stop_test();
    void on_speed_test_progress(float fraction);
    void on_speed_test(const std::filesystem::path& folder, bg::Outcome<health::SpeedTestResult> result);
    bool speed_test_running() const { return speed_test_cancel_ != nullptr; }

    // Time shift.
    void open_time_shift();
    void shift_minutes(int row, const QString& days, const QString& hours, const QString& minutes);
    void shift_first_file(int row, const QString& text);
    void use_suggested_shift(int row);
    void clear_shifts();
    void close_time_shift(bool apply);
    const clock::TimeShifts& time_shifts() const { return time_shifts_; }
    const clock::TimeShifts& remembered_shifts() const { return remembered_shifts_; }

    // Jobs line, uploads and the transfer controller's hooks.
    void update_status_line();
    void retry_uploads();
    void on_upload_later(const transfer::TransferRequest& request, const transfer::TransferSummary& summary);
    void watch_cloud_uploads(const transfer::TransferRequest& request, const std::string& account, std::vector<cloud::Job> jobs);
    void on_cloud_log_timer();
    void try_again(transfer::TransferRequest header);
    const std::vector<transfer::PendingCloudLog>& pending_cloud_logs() const { return pending_cloud_logs_; }
    // The "cloud-staging" folder of the config folder; none without one.
    std::optional<std::filesystem::path> staging_root() const;

    // Metadata template dialog.
    void show_metadata_template_dialog();
    void metadata_template_done();
    void metadata_template_close();

    // Used by ingest_ui::build.
    void attach_windows(std::unique_ptr<WindowHost> ingest, std::unique_ptr<WindowHost> dialog,
                        std::unique_ptr<WindowHost> transfer);
    void register_callbacks();

private:
    struct DestinationCard;
    // A row of the Shift times popup being typed into, with its camera group.
    struct EditedRow {
        int index = 0;
        TimeShiftGroup row;
        const clock::ClockGroup* group = nullptr;
    };
    std::optional<EditedRow> edited_row(int row) const;
    void set_destination_folder(int which, std::optional<std::filesystem::path> folder);
    void set_cloud_role(int which, std::optional<std::string> id);
    void start_free_space(int which, const std::filesystem::path& folder);
    void clear_recents();
    void show_window(QQuickWindow* window, const char* what);
    void drop_time_shift_popup();
    std::optional<std::string> time_shift_first_file(const clock::ClockGroup& group, std::int64_t shift) const;
    TimeShiftGroup time_shift_row(const clock::ClockGroup& group, const TimeShiftGroup* previous) const;
    void time_shift_rows();
    std::pair<std::vector<std::string>, std::optional<std::int64_t>> group_shift_hints(std::size_t group) const;
    plan::PlanTaskInput plan_inputs(transfer::TransferRequest header) const;
    QQuickWindow* ingest_window() const;

    std::shared_ptr<Settings> settings_;
    std::optional<std::filesystem::path> settings_path_;
    std::shared_ptr<ExifToolCell> exiftool_;
    TransferWindowState transfer_state_;  // before the windows, so it outlives the transfer window's bindings
    std::unique_ptr<WindowHost> ingest_host_;
    std::unique_ptr<WindowHost> dialog_host_;
    std::unique_ptr<WindowHost> transfer_host_;
    std::unique_ptr<TransferController> transfer_;

    mutable std::mutex volumes_mutex_;
    std::vector<Volume> volumes_;
    std::shared_ptr<std::atomic<bool>> volumes_listing_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<StartupRoots> startup_roots_ = std::make_shared<StartupRoots>();
    QTimer refresh_timer_;
    std::shared_ptr<cloud::UploadQueue> upload_queue_;
    std::optional<std::string> cloud_backup_;
    std::optional<std::string> cloud_primary_;
    std::vector<transfer::PendingCloudLog> pending_cloud_logs_;
    QTimer cloud_log_timer_;
    std::vector<CloudAccount> cloud_rows_;
    std::shared_ptr<OpenFoldersHandler> open_folders_ = std::make_shared<OpenFoldersHandler>();
    std::optional<std::filesystem::path> pending_source_;
    std::optional<IngestSource> source_;
    std::optional<std::filesystem::path> primary_;
    std::optional<std::filesystem::path> backup_;
    std::optional<SourceScan> source_scan_;
    std::uint64_t source_generation_ = 0;
    std::optional<std::string> scan_notice_;  // the notice of the last failed scan, until a scan succeeds
    std::optional<IngestSettings> options_snapshot_;
    std::optional<std::filesystem::path> last_folder_source_;
    clock::TimeShifts time_shifts_;
    clock::TimeShifts time_shift_edits_;
    clock::TimeShifts remembered_shifts_;
    std::array<std::optional<HealthSlot>, 2> health_;
    std::optional<int> health_target_;
    std::vector<std::pair<std::filesystem::path, health::MeasuredSpeed>> speed_results_;
    std::shared_ptr<std::atomic<bool>> speed_test_cancel_;
    std::optional<health::TransferEstimate> transfer_estimate_;
    std::set<std::uint64_t> batches_in_preparation_;
    bool auto_source_pending_ = true;
};

namespace ingest_ui {

// Makes the three windows hidden, the transfer controller and the controller, wires them and records the
// volumes mounted now on a thread of its own. The error is the window system's.
std::expected<std::shared_ptr<IngestUi>, std::string> build(std::shared_ptr<Settings> settings,
                                                            std::optional<std::filesystem::path> settings_path,
                                                            std::shared_ptr<ExifToolCell> exiftool);

// The mount watcher's action for a newly mounted card: with the Ingest mount action, the card becomes the
// source of the opening Ingest window, unless an ingest is running.
void on_card_mounted(IngestUi& ui, std::filesystem::path root);

}  // namespace ingest_ui

}  // namespace reelwarden::ui
