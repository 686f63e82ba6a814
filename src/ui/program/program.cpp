#include "ui/program/program.h"

#include <QCoreApplication>
#include <QUrl>

#include <fmt/format.h>
#include <vector>

#include "cloud/upload_thread.h"
#include "desktop/qt_text.h"
#include "ui/bg.h"
#include "ui/browser/browser_handlers.h"
#include "ui/browser/listing_ahead.h"
#include "ui/browser/browser_window_state.h"
#include "ui/program/window_links.h"
#include "ui/shell/window_centring.h"

namespace reelwarden::ui::program {
namespace {

// Made hidden, with its native window, so that secondary windows can be centred over it before it shows.
std::expected<QQuickWindow*, std::string> create_browser_window(WindowHost& browser_window) {
    const auto window = browser_window.window();
    if (!window) return std::unexpected(fmt::format("cannot create the main window: {}", window.error()));
    (*window)->create();
    shell::set_browser_window(**window);
    return *window;
}

// Where the ExifTool start thread sends its notice when ExifTool cannot be started: the main window's
// banner, set on the UI thread.
exiftool::ExifToolNotice metadata_banner_of(browser::BrowserWindowState& browser_window) {
    return [window = bg::UiObject<browser::BrowserWindowState>(&browser_window)](std::string notice) {
        window.post([text = desktop::qt_text(notice)](browser::BrowserWindowState& state) { state.add_notice(text); });
    };
}

// The main window's requests that start-up answers. Quit ends the loop until the browser, which
// commits pending edits first, takes the request over.
void answer_browser_window(browser::BrowserWindowState& browser_window) {
    browser_window.on_quit = [] { QCoreApplication::exit(0); };
}

// The upload queue beside settings.json and its "cloud-upload" thread.
cloud::CloudUploads start_cloud_backup(const std::optional<std::filesystem::path>& settings_path,
                                       const settings::Settings& settings) {
    std::optional<std::filesystem::path> queue_file;
    if (settings_path) queue_file = settings_path->parent_path() / "uploads.json";
    return cloud::upload_queue_start(std::move(queue_file), settings.cloud.accounts);
}

// The controllers that know of each other: the Ingest window opens the folders it ingested in the
// browser, and settings applied in Preferences reach the browser, the Ingest window and the appearance.
void connect_controllers(Program& program, const std::shared_ptr<settings::Settings>& settings) {
    const std::shared_ptr<ingest::IngestUi>& ingest = program.ingest->ui;
    ingest->set_open_folders_handler([weak = std::weak_ptr(program.browser)](std::vector<std::filesystem::path> folders,
                                                                             bool background, bool list_again) {
        using OpenSheet = browser::BrowserWindowController::OpenSheet;
        if (const auto app = weak.lock())
            for (std::size_t i = 0; i < folders.size(); ++i)
                app->browser_window().open_folder(folders[i], i > 0 || background,
                                                  list_again ? OpenSheet::ListAgain : OpenSheet::AsIs);
    });
    ingest->set_folders_written_handler(
        [weak = std::weak_ptr(program.browser)](std::vector<std::filesystem::path> folders) {
            if (const auto app = weak.lock())
                for (const std::filesystem::path& folder : folders) app->browser_window().list_again_where_open(folder);
        });
    browser::fill_startup_actions(program.browser, program.startup_actions);
    program.preferences->prefs->set_on_applied(browser::prefs_applied_handler(
        program.browser,
        [ingest_ui = std::weak_ptr(ingest)] {
            if (const auto ui = ingest_ui.lock()) {
                ui->destinations().revalidate_destinations();
                ui->refresh();
            }
        },
        [appearance = program.appearance, settings] { appearance->apply(settings->preferences.appearance); }));
}

}  // namespace

Program::Program() : browser_window(QUrl(QStringLiteral("qrc:/Reelwarden/ui/browser/BrowserWindow.qml"))) {}

Program::~Program() = default;

std::expected<std::unique_ptr<Program>, std::string> build_program(
    std::shared_ptr<settings::Settings> settings, std::optional<std::filesystem::path> settings_path,
    const std::optional<settings::SettingsReset>& settings_reset,
    const std::optional<std::filesystem::path>& folder_to_open) {
    auto program = std::make_unique<Program>();
    program->exiftool = std::make_shared<exiftool::ExifToolCell>();
    program->caches = thumbs::start_caches(settings->cache);
    // The folder start-up opens is listed while the main window is built.
    auto listing_ahead = browser::list_command_line_folder(folder_to_open, program->caches.sort, program->exiftool);
    const auto window = create_browser_window(program->browser_window);
    if (!window) return std::unexpected(window.error());
    program->browser_window_handle = *window;
    program->appearance = std::make_shared<shell::AppearanceTargets>();
    program->appearance->add(program->browser_window.global<StylePalette>());
    browser::BrowserWindowState& window_state = program->browser_window.global<browser::BrowserWindowState>();
    answer_browser_window(window_state);
    if (settings_reset) window_state.add_notice(desktop::qt_text(settings::reset_notice(*settings_reset)));
    program->exiftool_start.emplace(program->exiftool, metadata_banner_of(window_state));
    cloud::CloudUploads uploads = start_cloud_backup(settings_path, *settings);
    program->uploads = std::move(uploads.queue);
    program->upload_thread.emplace(std::move(uploads.thread));
    program->uploads_panel = uploads::uploads_panel_setup(program->browser_window.global<uploads::UploadsPanelState>(),
                                                          *window, program->uploads, settings);
    auto ingest = ingest::start_ingest_program(settings, settings_path, program->exiftool, program->uploads,
                                               *program->appearance, program->startup_actions);
    if (!ingest) return std::unexpected(ingest.error());
    program->ingest.emplace(std::move(*ingest));
    // Read by now: the queue's files, and the pending cloud transfer logs the Ingest window restored.
    for (const cloud::SetAside& set_aside : program->uploads->set_aside_files())
        window_state.add_notice(desktop::qt_text(cloud::set_aside_notice(set_aside)));
    link_ingest(program->ingest->ui, window_state);
    // Hidden until asked for; the browser's hook stays empty until that controller takes it.
    program->preferences.emplace(preferences::preferences_setup(
        {settings, settings_path, program->uploads, program->caches, program->exiftool, {}}, *program->appearance));
    link_preferences(*program->preferences, window_state, program->uploads_panel, program->ingest->ui);

    program->appearance->apply(settings->preferences.appearance);
    program->appearance_follow = shell::start_appearance_follow_timer(program->appearance, settings);
    auto browser = browser::build_browser({.engine = program->browser_window.engine(),
                                           .browser_window = *window,
                                           .settings = settings,
                                           .settings_path = settings_path,
                                           .exiftool = program->exiftool,
                                           .caches = program->caches,
                                           .listing_ahead = std::move(listing_ahead)});
    if (!browser) return std::unexpected(browser.error());
    program->browser = *browser;
    program->appearance->add(program->browser->loupe_host().global<StylePalette>());
    connect_controllers(*program, settings);
    program->about = about::setup_about_windows(program->exiftool, *program->appearance, program->startup_actions);
    link_about(program->about, window_state);
    return program;
}

}  // namespace reelwarden::ui::program
