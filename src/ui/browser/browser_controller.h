#pragma once
// The browser's controller: one per process, built at start-up over the main window's states, with the
// loupe window it makes hidden. It owns what its parts share (the settings, the workers, the sidecar
// writer, the decoded pictures within the image budget) and the three parts that each control one job:
// the contact sheets, the loupe and the sidecar editor; it wires their handlers. Lives on the UI thread;
// window callbacks, timers and result pumps hold weak references to it.
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "color/manager.h"
#include "exiftool/exiftool.h"
#include "media/braw.h"
#include "settings/settings.h"
#include "thumbs/caches.h"
#include "thumbs/preview_worker.h"
#include "thumbs/thumb_worker.h"
#include "ui/browser/browser_dialogs.h"
#include "ui/browser/browser_window_controller.h"
#include "ui/browser/listing_ahead.h"
#include "ui/browser/loupe_link.h"
#include "ui/browser/sidecar_editor_controller.h"
#include "ui/decoded_images.h"
#include "ui/loupe/loupe_controller.h"
#include "ui/window_host.h"
#include "xmp/writer.h"

namespace reelwarden::ui::browser {

class BrowserState;
class CellPlaybackState;
class BrowserWindowState;

// What start-up hands the controller.
struct BrowserInputs {
    QQmlEngine& engine;                     // the main window's, whose records (ui/window_globals.h) it drives
    QPointer<QQuickWindow> browser_window;  // parent of the folder dialog; may be empty in tests
    std::shared_ptr<settings::Settings> settings;
    std::optional<std::filesystem::path> settings_path;
    std::shared_ptr<exiftool::ExifToolCell> exiftool;
    thumbs::Caches caches;
    // How long a folder's listing waits for a starting ExifTool before it goes on without metadata.
    std::chrono::milliseconds exiftool_wait = std::chrono::seconds(15);
    // Where a Blackmagic RAW clip's camera settings are read from: the vendor's library.
    media::braw_sdk::FactoryEntry braw_sdk = media::braw_sdk::create_factory;
    // Empty ones are the desktop's, over `browser_window`.
    BrowserDialogs dialogs = {};
    // The listing of the folder start-up opens, begun before the window was built; none when it opens none.
    std::shared_ptr<ListingAhead> listing_ahead = nullptr;
};

class BrowserController : public std::enable_shared_from_this<BrowserController> {
public:
    explicit BrowserController(BrowserInputs inputs);
    ~BrowserController();
    BrowserController(const BrowserController&) = delete;
    BrowserController& operator=(const BrowserController&) = delete;

    // Start-up's last step and the exit step.
    void after_start();
    void on_exit();
    // File › Quit: pending sidecar writes done, then the event loop ends.
    void quit();

    // The parts.
    BrowserWindowController& browser_window() { return browser_window_; }
    const BrowserWindowController& browser_window() const { return browser_window_; }
    loupe::LoupeController& loupe() { return loupe_; }
    const loupe::LoupeController& loupe() const { return loupe_; }
    SidecarEditorController& sidecar_editor() { return editor_; }
    const SidecarEditorController& sidecar_editor() const { return editor_; }

    // Changed preferences carried into the caches, the budget, the colours, the delete label, the grid.
    void apply_preferences();
    // Keeps the decoded thumbnails and previews within the image budget.
    void trim_image_memory();
    // The bytes the decoded thumbnails and previews hold and those on their way from the workers, as the
    // budget counts them.
    std::uint64_t image_memory() const;
    // Pictures have gone (trimmed, or their sheet closed): what the heap then holds free goes back to the
    // system soon after, once for all that go together, so the process's memory follows what it keeps.
    void give_memory_back();

    // What the parts share.
    BrowserState& browser() const { return browser_; }
    BrowserWindowState& window_state() const { return window_state_; }
    CellPlaybackState& cell_playback() const { return cell_playback_; }
    const QPointer<QQuickWindow>& window() const { return window_; }
    // The loupe window: made hidden at start-up, its state the one its QML sees (`loupe_window`).
    WindowHost& loupe_host() { return *loupe_host_; }
    settings::Settings& settings() { return *settings_; }
    const std::shared_ptr<settings::Settings>& shared_settings() const { return settings_; }
    const std::optional<std::filesystem::path>& settings_path() const { return settings_path_; }
    const std::shared_ptr<exiftool::ExifToolCell>& exiftool() const { return exiftool_; }
    thumbs::Caches& caches() { return caches_; }
    std::chrono::milliseconds exiftool_wait() const { return exiftool_wait_; }
    const media::braw_sdk::FactoryEntry& braw_sdk() const { return braw_sdk_; }
    std::shared_ptr<color::ColorManager>& colors() { return colors_; }
    const std::unique_ptr<QObject>& context() const { return context_; }  // parent of the pumps and timers
    BrowserDialogs& dialogs() { return dialogs_; }
    std::optional<xmp::XmpWriter>& xmp_writer() { return xmp_writer_; }
    std::optional<thumbs::PreviewWorker>& preview_worker() { return preview_worker_; }
    const std::unique_ptr<thumbs::ThumbWorkers>& thumb_workers() const { return thumb_workers_; }
    DecodedImages& images() { return images_; }
    bool started() const { return started_; }  // start-up has run: a change of tabs saves the session
    // The listing begun ahead when it is of `folder`, once; none otherwise.
    std::shared_ptr<ListingAhead> take_listing_ahead(const std::filesystem::path& folder);

    // State the tests read.
    const std::vector<browser_window::ContactSheet>& sheets() const { return browser_window_.sheets(); }
    const std::map<ItemKey, ThumbEntry>& thumbs() const { return images_.thumbs.entries(); }
    const std::map<PreviewKey, PreviewEntry>& previews() const { return images_.previews.entries(); }
    std::uint64_t image_budget() const { return image_budget_; }

private:
    friend std::expected<std::shared_ptr<BrowserController>, std::string> build_browser(BrowserInputs inputs);

    BrowserState& browser_;
    BrowserWindowState& window_state_;
    CellPlaybackState& cell_playback_;
    QPointer<QQuickWindow> window_;
    std::shared_ptr<settings::Settings> settings_;
    std::optional<std::filesystem::path> settings_path_;
    std::shared_ptr<exiftool::ExifToolCell> exiftool_;
    thumbs::Caches caches_;
    std::chrono::milliseconds exiftool_wait_;
    media::braw_sdk::FactoryEntry braw_sdk_;
    std::shared_ptr<color::ColorManager> colors_;
    std::uint64_t image_budget_ = 0;
    // The pictures the workers made that wait for the UI thread, weighed with those held against the budget.
    std::shared_ptr<thumbs::PictureGauge> picture_gauge_;

    // The loupe window and its engine, which owns the loupe's state; goes after the context and its player.
    std::unique_ptr<WindowHost> loupe_host_;
    // Owns the pumps and timers; destroyed first, so nothing runs into a half-destroyed controller.
    std::unique_ptr<QObject> context_;
    QTimer* memory_timer_ = nullptr;  // a child of the context
    BrowserDialogs dialogs_;
    std::optional<xmp::XmpWriter> xmp_writer_;
    std::optional<thumbs::PreviewWorker> preview_worker_;
    std::unique_ptr<thumbs::ThumbWorkers> thumb_workers_;
    DecodedImages images_;
    bool started_ = false;
    std::shared_ptr<ListingAhead> listing_ahead_;

    BrowserWindowController browser_window_;
    LoupeLink loupe_link_;  // what the loupe sees of the browser
    loupe::LoupeController loupe_;
    SidecarEditorController editor_;
};

// Builds the controller: the colour manager, the workers and their pumps, the loupe window (hidden),
// the windows' callbacks. Fails with the reason when the loupe window cannot be made.
std::expected<std::shared_ptr<BrowserController>, std::string> build_browser(BrowserInputs inputs);

}  // namespace reelwarden::ui::browser
