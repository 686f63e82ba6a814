// The start-up sequence: each step is one call, in the order the program needs them.
#include <QGuiApplication>
#include <QPointer>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <expected>
#include <fmt/format.h>
#include <memory>
#include <string>
#include <vector>

#include "app/app_folders.h"
#include "app/caches.h"
#include "app/cmdline.h"
#include "base/logging.h"
#include "cloud/upload_thread.h"
#include "desktop/quit_signals.h"
#include "exiftool/exiftool.h"
#include "settings/settings.h"
#include "ui/about/about_windows.h"
#include "ui/accessibility.h"
#include "ui/browser/app/app_callbacks.h"
#include "ui/gui_application.h"
#include "ui/ingest/ingest_program.h"
#include "ui/shell/appearance.h"
#include "ui/shell/startup_actions.h"
#include "ui/shell/window_centring.h"
#include "ui/shell/window_showing.h"
#include "ui/main/main_window_state.h"
#include "ui/preferences/prefs_setup.h"
#include "ui/uploads/uploads_panel.h"
#include "ui/window_host.h"

namespace reelwarden {
namespace {

using StartError = std::string;

void start_logger(const Migration& migration) {
    const auto folders = app_folders(product_name);
    logging::install(logging::config_from_environment(
        folders ? std::optional(folders->data / "logs") : std::nullopt));
    const auto log = logging::get("reelwarden");
    for (const std::string& message : migration.messages) log->info("renamed app: {}", message);
}

std::optional<std::filesystem::path> locate_settings() {
    const auto log = logging::get("reelwarden");
    auto path = settings_file_path();
    if (path)
        log->info("settings: {}", path->string());
    else
        log->warn("no config directory; settings will not be saved");
    return path;
}

// The one Settings value of the run, shared by every controller, and why it is the defaults, when it is.
struct RunSettings {
    std::shared_ptr<Settings> settings;
    std::optional<SettingsReset> reset;
};
RunSettings load_settings(const std::optional<std::filesystem::path>& path) {
    if (!path) return {std::make_shared<Settings>(), std::nullopt};
    LoadedSettings loaded = Settings::load_with_reset(*path);
    return {std::make_shared<Settings>(std::move(loaded.settings)), std::move(loaded.reset)};
}

// The exit save; a failure is logged and the exit goes on.
void save_settings(const Settings& settings, const std::optional<std::filesystem::path>& path) {
    if (!path) return;
    if (auto saved = settings.save(*path); !saved)
        logging::get("reelwarden")->error("cannot save settings to {}: {}", path->string(), saved.error());
}

// Made hidden, with its native window, so that secondary windows can be centred over it before it shows.
std::expected<QQuickWindow*, StartError> create_main_window(ui::WindowHost& main_window) {
    const auto window = main_window.window();
    if (!window) return std::unexpected(fmt::format("cannot create the main window: {}", window.error()));
    (*window)->create();
    ui::set_main_window(**window);
    return *window;
}

// Where the ExifTool start thread sends its notice when ExifTool cannot be started: the main window's
// banner, set on the UI thread.
ExifToolNotice metadata_banner_of(ui::MainWindowState& main_window) {
    QPointer<ui::MainWindowState> window = &main_window;
    return [window](std::string notice) {
        QMetaObject::invokeMethod(
            window.data(),
            [window, text = QString::fromStdString(notice)] {
                if (window) window->add_notice(text);
            },
            Qt::QueuedConnection);
    };
}

// The main window's requests that start-up answers. Quit ends the loop until the browser, which
// commits pending edits first, takes the request over.
void answer_main_window(ui::MainWindowState& main_window) {
    main_window.on_quit = [] { QCoreApplication::exit(0); };
}

// The upload queue beside settings.json and its "cloud-upload" thread, which lives until the process ends.
std::shared_ptr<cloud::UploadQueue> start_cloud_backup(const std::optional<std::filesystem::path>& settings_path,
                                                       const Settings& settings) {
    std::optional<std::filesystem::path> queue_file;
    if (settings_path) queue_file = settings_path->parent_path() / "uploads.json";
    return cloud::upload_queue_start(std::move(queue_file), settings.cloud.accounts);
}

void print_error(const StartError& error) {
    fmt::print(stderr, "Error: {:?}\n", error);
    std::fflush(stderr);
}

// For an error the toolkit cannot return: nothing has been saved yet, and nothing is.
[[noreturn]] void end_with_error(const StartError& error) {
    logging::get("reelwarden")->error("{}", error);
    logging::get("reelwarden")->flush();
    print_error(error);
    std::_Exit(1);  // inside the toolkit's constructor: no destructor may run
}

// The developers' page of the program's own controls, alone: no other window, controller, thread or
// service starts, and nothing is saved. It follows the desktop's colour scheme.
std::expected<void, StartError> run_gallery(int& argc, char** argv) {
    const auto application = ui::make_gui_application(argc, argv, end_with_error);
    ui::install_accessibility();
    desktop::quit_event_loop_on_stop_request(application.get());
    ui::WindowHost gallery(QUrl(QStringLiteral("qrc:/Reelwarden/ui/gallery/WidgetGalleryWindow.qml")));
    const auto window = gallery.window();
    if (!window) return std::unexpected(fmt::format("cannot create the widget gallery: {}", window.error()));
    ui::show_with_keyboard(**window);
    if (const int code = QGuiApplication::exec(); code != 0)
        return std::unexpected(fmt::format("the event loop ended with code {}", code));
    return {};
}

std::expected<void, StartError> run(int& argc, char** argv) {
    desktop::catch_stop_requests();
    const Migration migration = migrate_earlier_folders();
    start_logger(migration);
    const auto settings_path = locate_settings();
    const RunSettings loaded = load_settings(settings_path);
    const std::shared_ptr<Settings> settings = loaded.settings;
    if (cmdline::args_has_gallery(cmdline::collect_args(argc, argv))) return run_gallery(argc, argv);

    const auto application = ui::make_gui_application(argc, argv, end_with_error);
    ui::install_accessibility();
    QGuiApplication::setApplicationName(QString::fromUtf8(product_name.data(), product_name.size()));
    // Closing the main window asks to quit like the menu does; other windows never end the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    desktop::quit_event_loop_on_stop_request(application.get());
    ui::WindowHost main_window(QUrl(QStringLiteral("qrc:/Reelwarden/ui/main/MainWindow.qml")));
    const auto window = create_main_window(main_window);
    if (!window) return std::unexpected(window.error());
    // Each window's host adds its window here as it makes it.
    const auto appearance = std::make_shared<ui::AppearanceTargets>();
    appearance->add(main_window.globals());
    ui::MainWindowState& main_state = main_window.globals().main_window();
    answer_main_window(main_state);
    if (loaded.reset) main_state.add_notice(QString::fromStdString(reset_notice(*loaded.reset)));
    const auto exiftool = std::make_shared<ExifToolCell>();
    // Released on every way out of here, and with it every ExifTool worker of the run.
    const ExifToolStartThread exiftool_start(exiftool, metadata_banner_of(main_state));
    const Caches caches = start_caches(settings->cache);
    const auto uploads = start_cloud_backup(settings_path, *settings);
    const auto uploads_panel = ui::uploads_panel_setup(main_window.globals().uploads_panel(), *window, uploads, settings);
    // Each window's owner fills its slot as that window is built.
    ui::StartupActions startup_actions;
    const auto ingest = ui::start_ingest_program(settings, settings_path, exiftool, uploads, *appearance, main_state,
                                                 startup_actions);
    if (!ingest) return std::unexpected(ingest.error());
    // Hidden until asked for; the browser's hook stays empty until that controller takes it.
    const ui::PreferencesWindow preferences = ui::preferences_setup(
        {settings, settings_path, uploads, uploads_panel, caches, exiftool, ingest->ui, {}}, main_state, *appearance);

    appearance->apply(settings->preferences.appearance);
    const auto appearance_follow = ui::start_appearance_follow_timer(appearance, settings);
    const auto built = ui::browser::app_build({main_window.globals(), *window, settings, settings_path, exiftool, caches});
    if (!built) return std::unexpected(built.error());
    const std::shared_ptr<ui::browser::App> browser = *built;
    appearance->add(browser->loupe_host().globals());
    ingest->ui->set_open_folders_handler([weak = std::weak_ptr(browser)](std::vector<std::filesystem::path> folders, bool background) {
        if (const auto app = weak.lock())
            for (std::size_t i = 0; i < folders.size(); ++i) app->open_folder(folders[i], i > 0 || background);
    });
    ui::browser::fill_startup_actions(browser, startup_actions);
    preferences.prefs->set_on_applied(ui::browser::prefs_applied_handler(
        browser,
        [ingest_ui = std::weak_ptr(ingest->ui)] {
            if (const auto ui = ingest_ui.lock()) {
                ui->revalidate_destinations();
                ui->refresh();
            }
        },
        [appearance, settings] { appearance->apply(settings->preferences.appearance); }));
    const auto about = ui::setup_about_windows(exiftool, *appearance, main_state, startup_actions);
    if (!about) return std::unexpected(about.error());
    ui::run_startup_actions(cmdline::decide_startup(cmdline::collect_args(argc, argv)),
                            settings->preferences.startup, startup_actions);
    browser->after_start();

    ui::show_with_keyboard(**window);
    const int code = QGuiApplication::exec();
    ingest->ui->close_window();
    // A copy under way ends as cancelled, after the file it is copying, before anything it uses goes.
    ingest->ui->transfer().stop_copy();
    (*window)->hide();
    if (code != 0) return std::unexpected(fmt::format("the event loop ended with code {}", code));
    browser->on_exit();
    empty_disk_cache_on_exit(settings->cache, *caches.disk);
    save_settings(*settings, settings_path);
    return {};
}

}  // namespace
}  // namespace reelwarden

int main(int argc, char** argv) {
    const auto result = reelwarden::run(argc, argv);
    if (!result) {
        reelwarden::print_error(result.error());
        return 1;
    }
    return 0;
}
