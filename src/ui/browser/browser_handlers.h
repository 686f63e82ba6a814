#pragma once
// The main window's requests turned into the controller's operations.
#include <functional>
#include <memory>

#include "ui/browser/browser_controller.h"
#include "ui/shell/startup_actions.h"
#include "ui/weak_handler.h"

namespace reelwarden::ui::browser {

// Start-up's slots the browser answers: a folder opened in the foreground, the open-folder dialog.
void fill_startup_actions(const std::shared_ptr<BrowserController>& app, shell::StartupActions& actions);

// What the Preferences window runs once it has stored applied settings: the browser takes them, then the
// Ingest window re-checks its destinations and refreshes, then every window takes the appearance.
std::function<void()> prefs_applied_handler(const std::shared_ptr<BrowserController>& app,
                                            std::function<void()> recheck_ingest,
                                            std::function<void()> apply_appearance);

}  // namespace reelwarden::ui::browser
