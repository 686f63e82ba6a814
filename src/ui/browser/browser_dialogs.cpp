/*
 * Fills three callbacks that open the shell's dialogs over the main window, each testing its own
 * copy of the window pointer when called.
 */
#include "ui/browser/browser_dialogs.h"

#include "ui/shell/file_dialogs.h"

namespace reelwarden::ui::browser {

BrowserDialogs desktop_browser_dialogs(QPointer<QQuickWindow> main) {
    BrowserDialogs dialogs;
    // Captured by value: a QPointer turns null when its window is destroyed, however long the
    // callback is kept.
    dialogs.message = [main](const shell::Message& message) {
        if (main) shell::show_message(*main, message);
    };
    dialogs.confirm = [main](const shell::Confirmation& confirmation, std::function<void(bool)> handler) {
        if (main) shell::show_confirmation(*main, confirmation, std::move(handler));
    };
    dialogs.export_path = [main](const std::filesystem::path& folder, shell::FileDialogHandler handler) {
        if (main) shell::show_file_dialog(shell::export_metadata_dialog(*main, folder), std::move(handler));
    };
    return dialogs;
}

}  // namespace reelwarden::ui::browser
