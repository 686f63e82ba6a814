/*
 * Connects the About controller to real windows, dialogs and start-up. Setup builds one shared
 * object holding the states, the window hosts and the controller, then fills the controller's
 * hooks with functions that show, hide or ask through those hosts. A request thus runs from QML
 * through a state to the controller, and comes back here as a hook call.
 */
#include "ui/about/about_windows.h"

#include <QQuickWindow>
#include <QVariant>

#include "base/logging.h"
#include "ui/shell/appearance.h"
#include "ui/shell/file_dialog.h"
#include "ui/shell/file_dialogs.h"
#include "ui/shell/message_dialog.h"
#include "ui/shell/startup_actions.h"
#include "ui/shell/window_showing.h"

namespace reelwarden::ui::about {
namespace {

std::shared_ptr<spdlog::logger> log() { return base::logging::get("reelwarden::about"); }

// Each window is loaded when first shown; its state goes in before its QML binds to it.
void prepare_on_load(WindowHost& host, QObject& state, shell::AppearanceTargets& appearance) {
    // The callback keeps a reference to the state, so the state has to outlive the host.
    host.on_load([&state](QQuickWindow& window) {
        window.setProperty("window_state", QVariant::fromValue(&state));
        // Creates the platform window without showing it yet.
        window.create();
    });
    appearance.add(host.global<StylePalette>());
}

void show_window(WindowHost& host, std::string_view what) {
    // Asks for the window itself, which may fail and is then logged; hide_window() asks only for
    // one already loaded, so hiding never causes a load.
    const auto window = host.window();
    if (!window) return log()->error("cannot show the {}: {}", what, window.error());
    shell::bring_up(**window);
}

// The keyboard goes back to `back`'s window where it shows, else to the main window.
void hide_window(WindowHost& host, WindowHost* back = nullptr) {
    if (QQuickWindow* window = host.loaded())
        shell::hide_giving_keyboard_back(*window, back ? back->loaded() : nullptr);
}

}  // namespace

// Leaves `controller_` null; setup_about_windows() fills it before handing the object out, and
// show_about_window() depends on that.
AboutState::AboutState()
    : about_host_(QUrl(QStringLiteral("qrc:/Reelwarden/ui/about/AboutWindow.qml"))),
      licences_host_(QUrl(QStringLiteral("qrc:/Reelwarden/ui/about/LicencesWindow.qml"))) {}

AboutState::~AboutState() = default;

std::shared_ptr<AboutState> setup_about_windows(std::shared_ptr<const exiftool::ExifToolCell> exiftool,
                                                shell::AppearanceTargets& appearance,
                                                shell::StartupActions& startup_actions) {
    auto state = std::make_shared<AboutState>();
    prepare_on_load(state->about_host_, state->about_, appearance);
    prepare_on_load(state->licences_host_, state->licences_, appearance);
    // The hooks refer to hosts inside the shared object that also owns the controller. Holding the
    // shared pointer in them instead would form a cycle that keeps the object alive for good.
    WindowHost& about_host = state->about_host_;
    WindowHost& licences_host = state->licences_host_;
    state->controller_ = std::make_unique<AboutController>(state->about_, state->licences_, std::move(exiftool));
    AboutWindowHooks& hooks = state->controller_->hooks();
    hooks.show_about = [&about_host] { show_window(about_host, "About dialog"); };
    hooks.hide_about = [&about_host] { hide_window(about_host); };
    hooks.show_licences = [&licences_host] { show_window(licences_host, "Licences window"); };
    hooks.hide_licences = [&licences_host, &about_host] { hide_window(licences_host, &about_host); };
    hooks.choose_notices_file = [&licences_host](std::function<void(std::filesystem::path)> chosen) {
        // The dialog needs the Licences window as its owner, so without a loaded one nothing is
        // asked and `chosen` never runs.
        QQuickWindow* licences_window = licences_host.loaded();
        if (!licences_window) return;
        shell::show_file_dialog(shell::save_notices_dialog(*licences_window),
                                [chosen = std::move(chosen)](std::optional<std::filesystem::path> file) {
                                    if (file) chosen(*file);
                                });
    };
    hooks.show_error = [&licences_host](const std::string& title, const std::string& text) {
        shell::show_message_dialog(shell::MessageDialogRequest{
            .parent = licences_host.loaded(), .level = shell::MessageLevel::Error, .title = title, .text = text});
    };
    // This copy of the shared pointer keeps the states, windows and controller alive for as long
    // as the action is held. Of the hooks, `open_metadata_prefs` alone is not set here.
    startup_actions.show_about = [state] { state->show_about_window(); };
    return state;
}

}  // namespace reelwarden::ui::about
