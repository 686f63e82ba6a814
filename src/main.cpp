// The start-up sequence: each step is one call, in the order the program needs them.
#include <QGuiApplication>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <expected>
#include <fmt/format.h>
#include <memory>
#include <string>

#include "app/app_folders.h"
#include "app/cmdline.h"
#include "base/logging.h"
#include "desktop/qt_text.h"
#include "desktop/quit_signals.h"
#include "settings/settings.h"
#include "thumbs/caches.h"
#include "ui/accessibility.h"
#include "ui/gui_application.h"
#include "ui/text_entry_on_tab.h"
#include "ui/program/program.h"
#include "ui/shell/startup_actions.h"
#include "ui/shell/window_showing.h"
#include "ui/window_host.h"

namespace reelwarden {
namespace {

using StartError = std::string;

void start_logger(const app::Migration& migration) {
    const auto folders = app::app_folders(app::product_name);
    base::logging::install(
        base::logging::config_from_environment(folders ? std::optional(folders->data / "logs") : std::nullopt));
    const auto log = base::logging::get("reelwarden");
    for (const std::string& message : migration.messages) log->info("renamed app: {}", message);
}

std::optional<std::filesystem::path> locate_settings() {
    const auto log = base::logging::get("reelwarden");
    auto path = app::settings_file_path();
    if (path)
        log->info("settings: {}", path->string());
    else
        log->warn("no config directory; settings will not be saved");
    return path;
}

// The one Settings value of the run, shared by every controller, and why it is the defaults, when it is.
struct RunSettings {
    std::shared_ptr<settings::Settings> settings;
    std::optional<settings::SettingsReset> reset;
};
RunSettings load_settings(const std::optional<std::filesystem::path>& path) {
    if (!path) return {std::make_shared<settings::Settings>(), std::nullopt};
    settings::LoadedSettings loaded = settings::Settings::load_with_reset(*path);
    return {std::make_shared<settings::Settings>(std::move(loaded.settings)), std::move(loaded.reset)};
}

void print_error(const StartError& error) {
    fmt::print(stderr, "Error: {:?}\n", error);
    std::fflush(stderr);
}

// For an error the toolkit cannot return: nothing has been saved yet, and nothing is.
[[noreturn]] void end_with_error(const StartError& error) {
    base::logging::get("reelwarden")->error("{}", error);
    base::logging::get("reelwarden")->flush();
    print_error(error);
    std::_Exit(1);  // inside the toolkit's constructor: no destructor may run
}

// The developers' page of the program's own controls, alone: no other window, controller, thread or
// service starts, and nothing is saved. It follows the desktop's colour scheme.
std::expected<void, StartError> run_gallery(int& argc, char** argv) {
    const auto application = ui::make_gui_application(argc, argv, end_with_error);
    ui::install_accessibility();
    ui::install_text_entry_on_tab(*application);
    desktop::quit_event_loop_on_stop_request(application.get());
    ui::WindowHost gallery(QUrl(QStringLiteral("qrc:/Reelwarden/ui/gallery/WidgetGalleryWindow.qml")));
    const auto window = gallery.window();
    if (!window) return std::unexpected(fmt::format("cannot create the widget gallery: {}", window.error()));
    ui::shell::show_with_keyboard(**window);
    if (const int code = QGuiApplication::exec(); code != 0)
        return std::unexpected(fmt::format("the event loop ended with code {}", code));
    return {};
}

std::expected<void, StartError> run(int& argc, char** argv) {
    desktop::catch_stop_requests();
    const app::Migration migration = app::migrate_earlier_folders();
    start_logger(migration);
    const auto settings_path = locate_settings();
    const RunSettings loaded = load_settings(settings_path);
    const std::shared_ptr<settings::Settings> settings = loaded.settings;
    if (app::cmdline::args_has_gallery(app::cmdline::collect_args(argc, argv))) return run_gallery(argc, argv);

    const auto application = ui::make_gui_application(argc, argv, end_with_error);
    ui::install_accessibility();
    ui::install_text_entry_on_tab(*application);
    QGuiApplication::setApplicationName(reelwarden::desktop::qt_text(app::product_name));
    // Closing the main window asks to quit like the menu does; other windows never end the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    desktop::quit_event_loop_on_stop_request(application.get());
    const app::cmdline::StartupDecision startup = app::cmdline::decide_startup(app::cmdline::collect_args(argc, argv));
    const auto built = ui::program::build_program(settings, settings_path, loaded.reset, startup.open_folder);
    if (!built) return std::unexpected(built.error());
    ui::program::Program& program = **built;
    ui::shell::run_startup_actions(startup, settings->preferences.startup, program.startup_actions);
    program.browser->after_start();

    ui::shell::show_with_keyboard(*program.browser_window_handle);
    const int code = QGuiApplication::exec();
    program.ingest->ui->close_window();
    // A copy under way ends as cancelled, after the file it is copying, before anything it uses goes.
    program.ingest->ui->transfer().stop_copy();
    // An upload under way is abandoned, one verified by then saved, before the windows it reports to go.
    program.upload_thread->stop();
    program.browser_window_handle->hide();
    if (code != 0) return std::unexpected(fmt::format("the event loop ended with code {}", code));
    program.browser->on_exit();
    thumbs::empty_disk_cache_on_exit(settings->cache, *program.caches.disk);
    settings->save_or_log(settings_path, {"reelwarden"});  // the exit save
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
