#pragma once
// Every window and controller of one run, made and connected to each other in start-up's order, hidden
// until the start-up action runs. main() builds it once; the wiring test builds it the same way.
#include <QQuickWindow>
#include <QTimer>

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "cloud/upload_queue.h"
#include "cloud/upload_thread.h"
#include "exiftool/exiftool.h"
#include "settings/settings.h"
#include "thumbs/caches.h"
#include "ui/about/about_windows.h"
#include "ui/browser/browser_controller.h"
#include "ui/ingest/ingest_program.h"
#include "ui/preferences/prefs_setup.h"
#include "ui/shell/appearance.h"
#include "ui/shell/startup_actions.h"
#include "ui/uploads/uploads_panel.h"
#include "ui/window_host.h"

namespace reelwarden::ui::program {

// Its parts in the order they are made; they go in the reverse order. Made on the heap by build_program,
// since its parts keep references to each other.
struct Program {
    Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    WindowHost browser_window;
    QQuickWindow* browser_window_handle = nullptr;
    std::shared_ptr<shell::AppearanceTargets> appearance;  // each window's host adds its window as it makes it
    std::shared_ptr<exiftool::ExifToolCell> exiftool;
    // Released on every way out, and with it every ExifTool worker of the run.
    std::optional<exiftool::ExifToolStartThread> exiftool_start;
    thumbs::Caches caches;
    std::shared_ptr<cloud::UploadQueue> uploads;
    // Stopped at the quit before the rest goes; its end on any other way out stops it too.
    std::optional<cloud::UploadThread> upload_thread;
    std::shared_ptr<uploads::UploadsPanel> uploads_panel;
    shell::StartupActions startup_actions;  // each window's owner fills its slot as that window is built
    std::optional<ingest::IngestProgram> ingest;
    std::optional<preferences::PreferencesWindow> preferences;
    std::unique_ptr<QTimer> appearance_follow;
    std::shared_ptr<browser::BrowserController> browser;
    std::shared_ptr<about::AboutState> about;
};

// Needs the GUI application. A settings file that was reset to the defaults is said in the main
// window's first notice. `folder_to_open`, the command line's, is listed while the main window is built.
// The error names what could not be made.
std::expected<std::unique_ptr<Program>, std::string> build_program(
    std::shared_ptr<settings::Settings> settings, std::optional<std::filesystem::path> settings_path,
    const std::optional<settings::SettingsReset>& settings_reset,
    const std::optional<std::filesystem::path>& folder_to_open = std::nullopt);

}  // namespace reelwarden::ui::program
