#pragma once
// The main window's requests turned into the controller's operations.
#include <functional>
#include <memory>

#include "ui/browser/browser_controller.h"
#include "ui/shell/startup_actions.h"

namespace reelwarden::ui::browser {

// A handler that runs `operation` on the controller while it exists.
template <class Operation>
auto weak_handler(const std::shared_ptr<BrowserController>& app, Operation operation) {
    return [weak = std::weak_ptr<BrowserController>(app), operation](auto... args) {
        if (const auto alive = weak.lock()) operation(*alive, args...);
    };
}

// Start-up's slots the browser answers: a folder opened in the foreground, the open-folder dialog.
void fill_startup_actions(const std::shared_ptr<BrowserController>& app, shell::StartupActions& actions);

// What the Preferences window runs once it has stored applied settings: the browser takes them, then the
// Ingest window re-checks its destinations and refreshes, then every window takes the appearance.
std::function<void()> prefs_applied_handler(const std::shared_ptr<BrowserController>& app,
                                            std::function<void()> recheck_ingest,
                                            std::function<void()> apply_appearance);

}  // namespace reelwarden::ui::browser
