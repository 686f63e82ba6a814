#pragma once
// What the program shows first: the command line's options, else the start-up preference.
#include <filesystem>
#include <functional>

#include "app/cmdline.h"
#include "settings/preferences.h"

namespace reelwarden::ui::shell {

// One slot per action; each window's owner fills its own, and an empty slot does nothing.
struct StartupActions {
    std::function<void()> show_about;
    std::function<void(const std::filesystem::path& folder)> open_folder;  // in the foreground
    std::function<void()> show_ingest;
    std::function<void()> open_folder_dialog;
    std::function<void()> restore_session;
};

// Opening a folder and restoring the session run at once; About, Ingest and the open-folder dialog
// from 300 ms single-shot timers, so that they come once the event loop shows the main window.
void run_startup_actions(const app::cmdline::StartupDecision& decision, settings::StartupAction preference,
                         const StartupActions& actions);

}  // namespace reelwarden::ui::shell
