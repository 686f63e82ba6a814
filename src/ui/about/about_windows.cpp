#include "ui/about/about_windows.h"

#include <QPointer>
#include <QQuickWindow>
#include <QVariant>

#include <fmt/format.h>

#include "about_window/notices_text.h"
#include "base/logging.h"
#include "ui/browser/main_window_state.h"
#include "ui/shell/appearance.h"
#include "ui/shell/file_dialog.h"
#include "ui/shell/message_dialog.h"
#include "ui/shell/startup_actions.h"
#include "ui/shell/window_showing.h"

namespace reelwarden::ui::about {
namespace {

void show_window(const QPointer<QQuickWindow>& window) {
    if (window) shell::bring_up(*window);
}

void hide_window(const QPointer<QQuickWindow>& window) {
    if (window) window->hide();
}

std::expected<QQuickWindow*, std::string> make_window(WindowHost& host, QObject& state,
                                                      shell::AppearanceTargets& appearance, std::string_view what) {
    auto window = host.window();
    if (!window) return std::unexpected(fmt::format("cannot create the {}: {}", what, window.error()));
    (*window)->setProperty("window_state", QVariant::fromValue(&state));
    (*window)->create();
    appearance.add(host.globals());
    return *window;
}

}  // namespace

AboutState::AboutState()
    : about_host_(QUrl(QStringLiteral("qrc:/Reelwarden/ui/about/AboutWindow.qml"))),
      licences_host_(QUrl(QStringLiteral("qrc:/Reelwarden/ui/about/LicencesWindow.qml"))) {}

AboutState::~AboutState() = default;

std::expected<std::shared_ptr<AboutState>, std::string> setup_about_windows(
    std::shared_ptr<const exiftool::ExifToolCell> exiftool, shell::AppearanceTargets& appearance,
    browser::MainWindowState& main_window, shell::StartupActions& startup_actions) {
    auto state = std::make_shared<AboutState>();
    const auto about = make_window(state->about_host_, state->about_, appearance, "About window");
    if (!about) return std::unexpected(about.error());
    const auto licences = make_window(state->licences_host_, state->licences_, appearance, "Licences window");
    if (!licences) return std::unexpected(licences.error());
    const QPointer<QQuickWindow> about_window = *about;
    const QPointer<QQuickWindow> licences_window = *licences;
    state->controller_ = std::make_unique<AboutController>(state->about_, state->licences_, std::move(exiftool));
    AboutWindowHooks& hooks = state->controller_->hooks();
    hooks.show_about = [about_window] { show_window(about_window); };
    hooks.hide_about = [about_window] { hide_window(about_window); };
    hooks.show_licences = [licences_window] { show_window(licences_window); };
    hooks.hide_licences = [licences_window] { hide_window(licences_window); };
    hooks.choose_notices_file = [licences_window](std::function<void(std::filesystem::path)> chosen) {
        if (!licences_window) return;
        shell::FileDialogRequest request = shell::file_dialog_request(*licences_window, "Save notices",
                                                                      shell::FileDialogOperation::save_file);
        request.file_name = std::string(about_window::notices_file_name);
        request.filters = {shell::FileFilter{"Text", {"txt"}}};
        shell::show_file_dialog(request, [chosen = std::move(chosen)](std::optional<std::filesystem::path> file) {
            if (file) chosen(*file);
        });
    };
    hooks.show_error = [licences_window](const std::string& title, const std::string& text) {
        shell::show_message_dialog(shell::MessageDialogRequest{
            .parent = licences_window, .level = shell::MessageLevel::Error, .title = title, .text = text});
    };
    QPointer<browser::MainWindowState> prefs_host = &main_window;
    hooks.open_metadata_prefs = [prefs_host] {
        if (prefs_host) prefs_host->open_preferences(4);  // the Metadata page
    };
    main_window.on_show_about = [state] { state->show_about_window(); };
    startup_actions.show_about = [state] { state->show_about_window(); };
    return state;
}

}  // namespace reelwarden::ui::about
