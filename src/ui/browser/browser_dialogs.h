#pragma once
// The dialogs the browser opens over the main window. Tests answer them in place of the desktop.
#include <QPointer>
#include <QQuickWindow>

#include <filesystem>
#include <functional>

#include "ui/shell/confirmations.h"
#include "ui/shell/file_dialog.h"
#include "ui/shell/messages.h"

namespace reelwarden::ui::browser {

struct BrowserDialogs {
    std::function<void(const shell::Message&)> message;
    // The handler learns whether the answer confirms; it does not run when no dialog could be shown.
    std::function<void(const shell::Confirmation&, std::function<void(bool)>)> confirm;
    // Where the metadata export of `folder` goes; none when cancelled.
    std::function<void(const std::filesystem::path& folder, shell::FileDialogHandler)> export_path;
};

// The desktop's dialogs over `main`; each does nothing once the window is gone.
BrowserDialogs desktop_browser_dialogs(QPointer<QQuickWindow> main);

}  // namespace reelwarden::ui::browser
