// Building the controller: what it shares with its workers, the workers, the result pumps, the callbacks.
#include "ui/browser/browser_controller.h"

#include <QCoreApplication>
#include <QUrl>

#include "base/logging.h"
#include "base/path_text.h"
#include "browser_window/image_budget.h"
#include "platform/memory.h"
#include "ui/bg.h"
#include "ui/browser/browser_handlers.h"
#include "ui/browser/browser_state.h"
#include "ui/browser/browser_window_state.h"
#include "ui/browser/cell_playback.h"
#include "ui/browser/cell_playback_state.h"
#include "ui/window_globals.h"

namespace reelwarden::ui::browser {

namespace {

// How soon memory goes back after pictures went: a scroll drops pictures one by one, and they go back together.
constexpr std::chrono::milliseconds memory_return_delay{250};

}  // namespace

BrowserController::BrowserController(BrowserInputs inputs)
    : browser_(window_global<BrowserState>(inputs.engine)),
      window_state_(window_global<BrowserWindowState>(inputs.engine)),
      cell_playback_(window_global<CellPlaybackState>(inputs.engine)),
      window_(inputs.browser_window),
      settings_(std::move(inputs.settings)),
      settings_path_(std::move(inputs.settings_path)),
      exiftool_(std::move(inputs.exiftool)),
      caches_(std::move(inputs.caches)),
      exiftool_wait_(inputs.exiftool_wait),
      braw_sdk_(std::move(inputs.braw_sdk)),
      context_(std::make_unique<QObject>()),
      dialogs_(std::move(inputs.dialogs)),
      listing_ahead_(std::move(inputs.listing_ahead)),
      browser_window_(*this),
      loupe_link_(*this),
      loupe_(loupe_link_),
      editor_(*this) {
    memory_timer_ = new QTimer(context_.get());
    memory_timer_->setSingleShot(true);
    memory_timer_->setInterval(memory_return_delay);
    QObject::connect(memory_timer_, &QTimer::timeout, context_.get(), [] { platform::return_free_memory(); });
    const BrowserDialogs desktop = desktop_browser_dialogs(window_);
    if (!dialogs_.message) dialogs_.message = desktop.message;
    if (!dialogs_.confirm) dialogs_.confirm = desktop.confirm;
    if (!dialogs_.export_path) dialogs_.export_path = desktop.export_path;
}

// The pumps and timers go first, so none of them can run into a controller being taken apart; the
// workers then end as their job channels close, none of them left waiting for room in the budget. The loupe's
// zoom and audio view come before them: they unhook themselves from the player and the loupe's state, which the
// context owns.
BrowserController::~BrowserController() {
    if (picture_gauge_) picture_gauge_->close();  // a worker waiting for room ends as its results go unreceived
    loupe_.drop_views();
    context_.reset();
}

std::expected<std::shared_ptr<BrowserController>, std::string> build_browser(BrowserInputs inputs) {
    const settings::Settings& settings = *inputs.settings;
    auto app = std::make_shared<BrowserController>(std::move(inputs));
    app->image_budget_ = reelwarden::browser_window::image_budget(platform::physical_memory_bytes(),
                                                                  settings.cache.memory_percent);
    app->colors_ = color::ColorManager::create(settings.color);  // logs the display profile
    app->picture_gauge_ = std::make_shared<thumbs::PictureGauge>(app->image_budget_);

    auto [thumb_results, thumb_receiver] = base::make_channel<thumbs::ThumbResult>();
    auto [preview_results, preview_receiver] = base::make_channel<thumbs::PreviewResult>();
    app->thumb_workers_ = std::make_unique<thumbs::ThumbWorkers>(
        app->caches_.disk, app->exiftool_, std::move(thumb_results), app->colors_, app->picture_gauge_);
    app->preview_worker_ = thumbs::start_preview_worker(app->exiftool_, std::move(preview_results), app->colors_,
                                                        app->picture_gauge_);
    app->xmp_writer_ = xmp::start_xmp_writer(app->exiftool_);
    app->loupe_host_ = std::make_unique<WindowHost>(QUrl(QStringLiteral("qrc:/Reelwarden/ui/loupe/LoupeWindow.qml")));

    app->browser_window_.start_cell_playback(CellPlayback::cell_player_thread(app->colors_));
    // The loupe is a part of the controller: it lives, and is reached, while the controller does.
    app->loupe_.start_loupe_player(std::shared_ptr<loupe::LoupeController>(app, &app->loupe_),
                                   loupe::LoupeServices{.host = app->loupe_host_.get(),
                                                        .colors = app->colors_,
                                                        .context = app->context_.get(),
                                                        .exiftool = app->exiftool_,
                                                        .braw_sdk = app->braw_sdk_,
                                                        .disk_cache = app->caches_.disk},
                                   loupe::LoupePlayer::playback_thread());
    app->browser_window_.install_handlers(app);
    app->loupe_.install_handlers();
    app->editor_.install_handlers(app);
    // The loupe's window loads when first shown, after every handler its QML asks is there.
    app->loupe_.watch_window_close();
    // A picture taken from its channel no longer waits; once it is held (and the budget kept), the workers
    // learn what the window holds.
    const auto weighed = [weak = std::weak_ptr<BrowserController>(app), gauge = app->picture_gauge_](auto take) {
        return [weak, gauge, take](auto result) {
            gauge->taken(thumbs::picture_bytes(result));
            const auto alive = weak.lock();
            if (!alive) return;
            take(*alive, std::move(result));
            gauge->set_held(alive->images().bytes());
        };
    };
    bg::pump(app->context_.get(), std::move(thumb_receiver),
             weighed([](BrowserController& ui, thumbs::ThumbResult result) {
                 ui.browser_window().on_thumb_result(std::move(result));
             }));
    bg::pump(app->context_.get(), std::move(preview_receiver),
             weighed([](BrowserController& ui, thumbs::PreviewResult result) {
                 ui.loupe().on_preview_result(std::move(result));
             }));
    app->browser_window_.rebuild_tabs();
    app->browser_window_.apply_filter();
    app->browser_window_.refresh_favorites();
    return app;
}

// From here on a change of tabs saves the session; what start-up opened replaces the stored one.
void BrowserController::after_start() {
    started_ = true;
    if (browser_window().sync_session()) browser_window().save_session_and_settings();
}

std::shared_ptr<ListingAhead> BrowserController::take_listing_ahead(const std::filesystem::path& folder) {
    if (!listing_ahead_ || !base::paths_equal(listing_ahead_->folder(), folder)) return nullptr;
    return std::exchange(listing_ahead_, nullptr);
}

void BrowserController::on_exit() {
    sidecar_editor().flush_metadata_edits();
    if (xmp_writer_) xmp_writer_->flush();
}

void BrowserController::quit() {
    sidecar_editor().flush_metadata_edits();
    if (xmp_writer_) xmp_writer_->flush();
    if (QCoreApplication::instance()) QCoreApplication::exit(0);
}

}  // namespace reelwarden::ui::browser
