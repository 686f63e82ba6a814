// Construction: the three windows, the transfer controller, the callbacks and the hooks.
#include <QVariant>

#include <type_traits>

#include "base/logging.h"
#include "base/thread_start.h"
#include "ui/ingest/ingest_ui.h"
#include "ui/shell/transfer_notification.h"
#include "ui/shell/window_showing.h"
#include "ui/templates/templates_ui.h"

namespace reelwarden::ui {
namespace {

// A window callback that reaches the controller only while it exists.
template <class Method>
auto weakly(const std::weak_ptr<IngestUi>& self, Method method) {
    return [self, method](auto... args) {
        using Result = std::invoke_result_t<Method, IngestUi&, decltype(args)...>;
        if (const auto alive = self.lock()) return std::invoke(method, *alive, args...);
        if constexpr (!std::is_void_v<Result>) return Result{};
    };
}

std::expected<std::unique_ptr<WindowHost>, std::string> make_window(const char* url, const char* what) {
    auto host = std::make_unique<WindowHost>(QUrl(QString::fromUtf8(url)));
    auto window = host->window();
    if (!window) return std::unexpected(fmt::format("cannot create the {}: {}", what, window.error()));
    (*window)->create();
    return host;
}

}  // namespace

IngestUi::IngestUi(std::shared_ptr<Settings> settings, std::optional<std::filesystem::path> settings_path,
                   std::shared_ptr<ExifToolCell> exiftool)
    : settings_(std::move(settings)), settings_path_(std::move(settings_path)), exiftool_(std::move(exiftool)) {
    refresh_timer_.setInterval(2000);
    cloud_log_timer_.setInterval(2000);
}

IngestUi::~IngestUi() = default;

void IngestUi::attach_windows(std::unique_ptr<WindowHost> ingest, std::unique_ptr<WindowHost> dialog,
                              std::unique_ptr<WindowHost> transfer) {
    ingest_host_ = std::move(ingest);
    dialog_host_ = std::move(dialog);
    transfer_host_ = std::move(transfer);
    ingest_host_->globals().ingest().serve_drag_pictures(ingest_host_->engine());
    transfer_ = std::make_unique<TransferController>(transfer_state_);
    if (auto window = transfer_host_->window()) (*window)->setProperty("window_state", QVariant::fromValue(&transfer_state_));
}

void IngestUi::set_upload_queue(std::shared_ptr<cloud::UploadQueue> queue) {
    upload_queue_ = queue;
    transfer_->set_upload_queue(std::move(queue));
}

void IngestUi::set_pending_source(std::filesystem::path root) { pending_source_ = std::move(root); }

QQuickWindow* IngestUi::ingest_window() const {
    auto window = ingest_host_->window();
    return window ? *window : nullptr;
}

void IngestUi::register_callbacks() {
    const std::weak_ptr<IngestUi> self = weak_from_this();
    IngestWindowState& w = window();
    w.set_reveal_label(default_reveal_label());
    w.on_accepts_drop = weakly(self, &IngestUi::accepts_drop);
    w.on_drop = weakly(self, &IngestUi::drop);
    w.on_drag_text = weakly(self, &IngestUi::drag_text);
    w.on_drag_image = weakly(self, &IngestUi::drag_image);
    w.on_volume_action = weakly(self, &IngestUi::volume_action);
    w.on_choose_folder = weakly(self, [](IngestUi& ui, int role) { ui.choose_folder_dialog(role == 0 ? 0 : 1); });
    w.on_source_path = weakly(self, &IngestUi::choose_source_folder);
    w.on_primary_path = weakly(self, &IngestUi::choose_recent_primary);
    w.on_source_action = weakly(self, &IngestUi::source_action);
    w.on_primary_action = weakly(self, [](IngestUi& ui, const QString& word) { ui.destination_action(1, word); });
    w.on_backup_action = weakly(self, [](IngestUi& ui, const QString& word) { ui.destination_action(2, word); });
    w.on_toggle_media_type = weakly(self, &IngestUi::toggle_media_type);
    w.on_media_types_all = weakly(self, &IngestUi::media_types_all);
    w.on_options_changed = weakly(self, &IngestUi::refresh);
    w.on_project_changed = weakly(self, &IngestUi::refresh);
    w.on_open_options = weakly(self, &IngestUi::open_options);
    w.on_close_options = weakly(self, &IngestUi::close_options);
    w.on_apply_options = weakly(self, &IngestUi::save_options_as_defaults);
    w.on_revert_options = weakly(self, &IngestUi::revert_options);
    w.on_edit_metadata_template = weakly(self, &IngestUi::show_metadata_template_dialog);
    w.on_edit_template = weakly(self, &IngestUi::open_template);
    w.on_template_default = weakly(self, &IngestUi::reset_template);
    w.on_close_template = weakly(self, &IngestUi::close_template);
    w.on_check_health = weakly(self, &IngestUi::check_health);
    w.on_speed_test = weakly(self, &IngestUi::speed_test);
    w.on_stop_test = weakly(self, &IngestUi::stop_test);
    w.on_close_health = weakly(self, &IngestUi::close_health);
    w.on_open_time_shift = weakly(self, &IngestUi::open_time_shift);
    w.on_shift_minutes = weakly(self, &IngestUi::shift_minutes);
    w.on_shift_first_file = weakly(self, &IngestUi::shift_first_file);
    w.on_use_suggested_shift = weakly(self, &IngestUi::use_suggested_shift);
    w.on_clear_shifts = weakly(self, &IngestUi::clear_shifts);
    w.on_close_time_shift = weakly(self, &IngestUi::close_time_shift);
    w.on_retry_uploads = weakly(self, &IngestUi::retry_uploads);
    w.on_start = weakly(self, &IngestUi::start_ingest);
    w.on_close = weakly(self, &IngestUi::close);
    w.on_close_requested = weakly(self, &IngestUi::close);
    dialog().on_done = weakly(self, &IngestUi::metadata_template_done);
    dialog().on_close = weakly(self, &IngestUi::metadata_template_close);
    templates_ui::setup(ingest_host_->globals().template_samples(), settings_, settings_path_);

    QObject::connect(&refresh_timer_, &QTimer::timeout, [tick = weakly(self, &IngestUi::on_refresh_timer)] { tick(); });
    QObject::connect(&cloud_log_timer_, &QTimer::timeout, [tick = weakly(self, &IngestUi::on_cloud_log_timer)] { tick(); });

    // The transfer controller's hooks.
    transfer_->on_open_folders = [cell = open_folders_](std::vector<std::filesystem::path> folders, bool in_background) {
        if (*cell) (*cell)(std::move(folders), in_background);
    };
    transfer_->on_notify = [settings = settings_](const std::string& title, const std::string& body) {
        notify_transfer_finished(*settings, title, body);
    };
    transfer_->on_finished = weakly(self, &IngestUi::on_upload_later);
    transfer_->on_retry = weakly(self, &IngestUi::try_again);
    QQuickWindow* transfer_window = *transfer_host_->window();
    transfer_->on_show = [transfer_window] { bring_up(*transfer_window); };
    transfer_->on_hide = [transfer_window] { transfer_window->hide(); };
}

namespace ingest_ui {

std::expected<std::shared_ptr<IngestUi>, std::string> build(std::shared_ptr<Settings> settings,
                                                            std::optional<std::filesystem::path> settings_path,
                                                            std::shared_ptr<ExifToolCell> exiftool) {
    auto ingest = make_window("qrc:/Reelwarden/ui/ingest/IngestWindow.qml", "Ingest window");
    if (!ingest) return std::unexpected(ingest.error());
    auto dialog = make_window("qrc:/Reelwarden/ui/ingest/MetadataTemplateDialog.qml", "metadata template dialog");
    if (!dialog) return std::unexpected(dialog.error());
    auto transfer = make_window("qrc:/Reelwarden/ui/transfer/TransferWindow.qml", "transfer window");
    if (!transfer) return std::unexpected(transfer.error());
    auto ui = std::make_shared<IngestUi>(std::move(settings), std::move(settings_path), std::move(exiftool));
    ui->attach_windows(std::move(*ingest), std::move(*dialog), std::move(*transfer));
    ui->register_callbacks();
    // What was mounted before the program started: cards inserted later are marked new.
    start_detached_thread("failed to spawn thread", [slot = ui->startup_roots()] {
        std::set<std::filesystem::path> roots;
        for (const Volume& volume : list_volumes()) roots.insert(volume.root);
        std::lock_guard lock(slot->mutex);
        slot->roots = std::move(roots);
    });
    return ui;
}

void on_card_mounted(IngestUi& ui, std::filesystem::path root) {
    if (ui.settings().preferences.on_mount != MountAction::Ingest) return;
    if (ui.transfer().copying()) {
        logging::get("reelwarden::ingest::ui")->info("ingest running; not opening the Ingest window for {}", root.string());
        return;
    }
    ui.set_pending_source(std::move(root));
    ui.open();
}

}  // namespace ingest_ui
}  // namespace reelwarden::ui
