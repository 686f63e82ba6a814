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
#include "ui/preferences/prefs.h"
#include "ui/shell/appearance.h"
#include "ui/window_host.h"

namespace reelwarden::ui::preferences {

// What start-up hands the Preferences window; the hooks of controllers not built yet stay empty.
struct PrefsWiring {
    std::shared_ptr<settings::Settings> settings;
    std::optional<std::filesystem::path> settings_path;
    std::shared_ptr<cloud::UploadQueue> upload_queue;
    thumbs::Caches caches;
    std::shared_ptr<exiftool::ExifToolCell> exiftool;
    std::function<void()> on_applied;  // passes applied settings to the running program
};

struct PreferencesWindow {
    std::unique_ptr<WindowHost> host;
    std::shared_ptr<Prefs> prefs;
};

// Makes the window's host (the window loads when first shown) and its controller and adds it to the
// appearance targets. What the other windows ask of it, and it of them, is connected by the program.
PreferencesWindow preferences_setup(PrefsWiring wiring, shell::AppearanceTargets& appearance);

}  // namespace reelwarden::ui::preferences
