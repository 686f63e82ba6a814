// Construction: the three windows' hosts (each window loaded when first shown), the transfer controller,
// the callbacks and the hooks.
#include <QVariant>

#include <chrono>

#include "base/logging.h"
#include "desktop/qt_text.h"
#include "platform/thread_start.h"
#include "ui/ingest/ingest_handlers.h"
#include "ui/ingest/ingest_ui.h"
#include "ui/shell/transfer_notification.h"
#include "ui/shell/window_showing.h"
#include "ui/templates/templates_ui.h"

namespace reelwarden::ui::ingest {
namespace {

// How often the open Ingest window lists the volumes and its status line again.
constexpr std::chrono::seconds refresh_interval{2};
// How often the window looks again whether ExifTool, still starting, is ready.
constexpr std::chrono::milliseconds exiftool_start_poll{100};

// Loaded when first shown, with its native window, so that it can be centred over the main window.
std::unique_ptr<WindowHost> make_window(const char* url) {
    // Puts the Ingest controller together and connects it to its windows, timers and hooks. The
    // order matters: the controller must be in a shared_ptr before its callbacks are registered,
    // and must have its hosts before anything asks for the window state. A background thread then
    // notes which volumes are mounted already. Later, a newly mounted card can enter here and open
    // the window with that card as its source.
    auto host = std::make_unique<WindowHost>(QUrl(desktop::qt_text(url)));
    host->on_load([](QQuickWindow& window) { window.create(); });
    return host;
}

}  // namespace

// Sets the timer intervals but starts neither timer. Callbacks cannot be wired here, because
// weak_from_this is still empty while the object is being constructed.
IngestUi::IngestUi(std::shared_ptr<settings::Settings> settings, std::optional<std::filesystem::path> settings_path,
                   std::shared_ptr<exiftool::ExifToolCell> exiftool)
    : settings_(std::move(settings)), settings_path_(std::move(settings_path)), exiftool_(std::move(exiftool)) {
    refresh_timer_.setInterval(refresh_interval);
    exiftool_timer_.setInterval(exiftool_start_poll);
}

IngestUi::~IngestUi() = default;

// Must run before register_callbacks, which reaches through all three hosts and the transfer
// controller.
void IngestUi::attach_windows(std::unique_ptr<WindowHost> ingest, std::unique_ptr<WindowHost> dialog,
                              std::unique_ptr<WindowHost> transfer) {
    ingest_host_ = std::move(ingest);
    dialog_host_ = std::move(dialog);
    transfer_host_ = std::move(transfer);
    transfer_ = std::make_unique<transfer::TransferController>(transfer_state_);
    // The hook keeps a plain pointer to a member of this object, so the state must outlive the
    // host. The property is set before the native window is created.
    transfer_host_->on_load([state = &transfer_state_](QQuickWindow& window) {
        window.setProperty("window_state", QVariant::fromValue(state));
        window.create();
    });
}

// A window that cannot be had comes back as nullptr and its error is dropped, so callers must test
// the result.
QQuickWindow* IngestUi::ingest_window() const {
    auto window = ingest_host_->window();
    return window ? *window : nullptr;
}

void IngestUi::register_callbacks() {
    // Handlers stored in the windows and timers get this weak pointer, since the controller owns
    // those and a shared one would form a cycle.
    const std::weak_ptr<IngestUi> self = weak_from_this();
    IngestWindowState& w = window();
    w.set_reveal_label(default_reveal_label());
    source_card_.install_handlers(w, self);
    destinations_.install_handlers(w, self);
    volume_list_.install_handlers(w, self);
    drops_.install_handlers(w, self);
    options_.install_handlers(w, dialog(), self);
    drive_health_.install_handlers(w, self);
    time_shift_.install_handlers(w, self);
    jobs_.install_handlers(w, self);
    w.on_options_changed = weakly(self, &IngestUi::refresh);
    w.on_project_changed = weakly(self, &IngestUi::refresh);
    // Closing from within the window and a close request from outside take the same path, so the
    // choices are stored either way.
    w.on_close = weakly(self, &IngestUi::close);
    w.on_close_requested = weakly(self, &IngestUi::close);
    templates::setup(ingest_host_->global<templates::TemplateSamples>(), settings_, settings_path_);

    QObject::connect(&refresh_timer_, &QTimer::timeout, [tick = weakly(self, &IngestUi::on_refresh_timer)] { tick(); });
    QObject::connect(&exiftool_timer_, &QTimer::timeout,
                     [tick = weakly(self, &IngestUi::on_exiftool_timer)] { tick(); });

    // The transfer controller's hooks. Its sheets open as they are: those open already listed again at the
    // run's end.
    transfer_->on_open_folders = [cell = open_folders_](std::vector<std::filesystem::path> folders,
                                                        bool in_background) {
        // The hook holds the shared cell, not the handler in it, because start-up may set the
        // handler after this runs. Until then the cell is empty, and calling an empty
        // std::function would throw.
        if (*cell) (*cell)(std::move(folders), in_background, false);
    };
    transfer_->on_folders_written = [cell = folders_written_](std::vector<std::filesystem::path> folders) {
        if (*cell) (*cell)(std::move(folders));
    };
    // Holds the settings themselves, so the preferences are read as they are when the transfer
    // ends.
    transfer_->on_notify = [settings = settings_](const std::string& title, const std::string& body) {
        shell::notify_transfer_finished(*settings, title, body);
    };
    // A plain pointer will do: the controller that keeps these hooks is declared after the host
    // and so is destroyed before it.
    WindowHost* transfer_host = transfer_host_.get();
    transfer_->on_show = [transfer_host] {
        const auto window = transfer_host->window();
        // If the window cannot be had, the error is logged and the hook ends there.
        if (!window)
            return base::logging::get("reelwarden::ingest::progress")
                ->error("cannot show the transfer window: {}", window.error());
        shell::bring_up(**window);
    };
    transfer_->on_hide = [transfer_host] {
        // Asks for the window only if it is loaded already, so hiding one that was never shown
        // does not load it.
        if (QQuickWindow* window = transfer_host->loaded()) shell::hide_giving_keyboard_back(*window);
    };
}

namespace ingest_ui {

std::expected<std::shared_ptr<IngestUi>, std::string> build(std::shared_ptr<settings::Settings> settings,
                                                            std::optional<std::filesystem::path> settings_path,
                                                            std::shared_ptr<exiftool::ExifToolCell> exiftool) {
    auto ui = std::make_shared<IngestUi>(std::move(settings), std::move(settings_path), std::move(exiftool));
    ui->attach_windows(make_window("qrc:/Reelwarden/ui/ingest/IngestWindow.qml"),
                       make_window("qrc:/Reelwarden/ui/ingest/MetadataTemplateDialog.qml"),
                       make_window("qrc:/Reelwarden/ui/transfer/TransferWindow.qml"));
    ui->register_callbacks();
    // What was mounted before the program started: cards inserted later are marked new.
    platform::start_detached_thread("failed to spawn thread", [slot = ui->volume_list().startup_roots()] {
        // The volumes are listed before the lock is taken, so a slow drive does not hold up
        // whoever reads the slot. The set keeps each root once.
        std::set<std::filesystem::path> roots;
        for (const volumes::Volume& volume : volumes::list_volumes()) roots.insert(volume.root);
        std::lock_guard lock(slot->mutex);
        slot->roots = std::move(roots);
    });
    return ui;
}

// Does nothing unless the mount preference is Ingest, and leaves the window alone while a transfer
// is copying, so the source does not change under a running ingest.
void on_card_mounted(IngestUi& ui, std::filesystem::path root) {
    if (ui.settings().preferences.on_mount != settings::MountAction::Ingest) return;
    if (ui.transfer().copying()) {
        base::logging::get("reelwarden::ingest::ui")
            ->info("ingest running; not opening the Ingest window for {}", root.string());
        return;
    }
    // Set before open(), so that the opening window can find the card as its source.
    ui.volume_list().set_pending_source(std::move(root));
    ui.open();
}

}  // namespace ingest_ui
}  // namespace reelwarden::ui::ingest
