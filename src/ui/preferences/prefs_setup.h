#pragma once
// The Preferences window of the run: its controller wired in start-up's order, the window loaded when first shown.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "cloud/upload_queue.h"
#include "exiftool/exiftool.h"
#include "settings/settings.h"
#include "thumbs/caches.h"
#include "ui/browser/browser_window_state.h"
#include "ui/ingest/ingest_ui.h"
#include "ui/preferences/prefs.h"
#include "ui/shell/appearance.h"
#include "ui/uploads/uploads_panel.h"
#include "ui/window_host.h"

namespace reelwarden::ui::preferences {

// What start-up hands the Preferences window; the hooks of controllers not built yet stay empty.
struct PrefsWiring {
    std::shared_ptr<settings::Settings> settings;
    std::optional<std::filesystem::path> settings_path;
    std::shared_ptr<cloud::UploadQueue> upload_queue;
    std::shared_ptr<uploads::UploadsPanel> uploads_panel;
    thumbs::Caches caches;
    std::shared_ptr<exiftool::ExifToolCell> exiftool;
    std::shared_ptr<ingest::IngestUi> ingest;  // held weakly both ways
    std::function<void()> on_applied;          // passes applied settings to the running program
};

struct PreferencesWindow {
    std::unique_ptr<WindowHost> host;
    std::shared_ptr<Prefs> prefs;
};

// Makes the window's host (the window loads when first shown) and its controller, adds it to the
// appearance targets, and installs the openers of the main window (its page) and of the uploads panel
// (Cloud). With the Ingest controller:
// an account change re-checks its destinations, the Metadata page's button opens its template dialog,
// and a template stored there refills the Metadata page.
PreferencesWindow preferences_setup(PrefsWiring wiring, browser::BrowserWindowState& browser_window,
                                    shell::AppearanceTargets& appearance);

}  // namespace reelwarden::ui::preferences
