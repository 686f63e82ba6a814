#pragma once
// The desktop's own open, save and folder dialogs, as the desktop portal offers them
// (org.freedesktop.portal.FileChooser), asked over the session bus without blocking the UI thread.
#include <QUrl>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace reelwarden::desktop {

enum class FileChooserOperation { choose_folder, open_file, save_file };

struct FileChooserFilter {
    std::string name;                     // "ICC profile"
    std::vector<std::string> extensions;  // without the dot: "icc", "icm"
};

struct FileChooserRequest {
    std::string parent_window;  // "x11:<window id in hex>"; empty where the window has no handle the portal knows
    std::string title;
    FileChooserOperation operation = FileChooserOperation::choose_folder;
    std::optional<std::filesystem::path> current_folder;
    std::optional<std::string> current_name;  // save only
    std::vector<FileChooserFilter> filters;   // the first is the one selected
};

struct FileChooserAnswer {
    enum class Outcome {
        no_chooser,  // the session offers none (`why` says what failed); nothing was shown
        cancelled,
        chosen,  // `uri` as the desktop gave it
    };
    Outcome outcome = Outcome::cancelled;
    QUrl uri;
    std::string why;
};

using FileChooserHandler = std::function<void(FileChooserAnswer)>;

// Asks the portal without waiting for it; `handler` runs once on the UI thread, with the answer or with
// `no_chooser` when no portal file chooser (one that can serve the operation) is running on the session
// bus (at once when there is no session bus).
void ask_file_chooser(const FileChooserRequest& request, FileChooserHandler handler);

}  // namespace reelwarden::desktop
