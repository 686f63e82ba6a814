#pragma once
// The About and Licences windows of the run: their states and the controller that drives them, made at
// start-up; each window is loaded when first shown.
#include <functional>
#include <memory>

#include "ui/about/about_controller.h"
#include "ui/window_host.h"

namespace reelwarden::exiftool {
class ExifToolCell;
}

namespace reelwarden::ui::shell {
class AppearanceTargets;
}

namespace reelwarden::ui::shell {
struct StartupActions;
}

namespace reelwarden::ui::about {

class AboutState {
public:
    AboutState();
    ~AboutState();
    AboutState(const AboutState&) = delete;
    AboutState& operator=(const AboutState&) = delete;

    void show_about_window() { controller_->show_about_window(); }
    AboutController& controller() { return *controller_; }
    AboutWindowState& about_window() { return about_; }
    LicencesWindowState& licences_window() { return licences_; }

private:
    friend std::shared_ptr<AboutState> setup_about_windows(std::shared_ptr<const exiftool::ExifToolCell>,
                                                           shell::AppearanceTargets&, shell::StartupActions&);

    // The states outlive the windows that show them, and the controller goes first.
    AboutWindowState about_;
    LicencesWindowState licences_;
    WindowHost about_host_;
    WindowHost licences_host_;
    std::unique_ptr<AboutController> controller_;
};

// Makes both states and their controller; --about shows the About window. What it asks of the main
// window (its "Preferences › Metadata") and what the main window asks of it are connected by the program.
std::shared_ptr<AboutState> setup_about_windows(std::shared_ptr<const exiftool::ExifToolCell> exiftool,
                                                shell::AppearanceTargets& appearance,
                                                shell::StartupActions& startup_actions);

}  // namespace reelwarden::ui::about
