#pragma once
// Asking for a folder or a file without blocking: the desktop's own dialog where the session offers one
// (its portal's file chooser, else the toolkit dialog of a platform theme), else Qt Quick's own dialog,
// made in the parent window's engine and gone once answered. The log says which one opened.
#include <QPointer>
#include <QQuickWindow>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace reelwarden::ui::shell {

enum class FileDialogOperation { choose_folder, open_file, save_file };

struct FileFilter {
    std::string name;                     // "ICC profile"
    std::vector<std::string> extensions;  // without the dot: "icc", "icm"
    bool operator==(const FileFilter&) const = default;
};

struct FileDialogRequest {
    QPointer<QQuickWindow> parent;  // the dialog belongs to it and opens above it
    std::string title;
    std::optional<std::filesystem::path> start_folder;  // only ever an existing folder
    std::optional<std::string> file_name;               // suggested name, save dialogs only
    std::vector<FileFilter> filters;
    // The title of the message that says an answer can't be used ("Settings not exported"); empty: `title`.
    std::string refusal_title;
    FileDialogOperation operation = FileDialogOperation::choose_folder;
};

// A request with no filters and no name; the start folder is kept only when it is an existing folder.
FileDialogRequest file_dialog_request(QQuickWindow& parent, std::string title, FileDialogOperation operation,
                                      const std::optional<std::filesystem::path>& start_folder = std::nullopt);

// The chosen path, or none when the dialog was cancelled. A save dialog answers with the name typed into
// it, in the folder it shows (a typed absolute path as it stands), with the filter's extension when the
// name has none. An answer that is no path on this computer is shown in a message and answered as none.
using FileDialogHandler = std::function<void(std::optional<std::filesystem::path>)>;

// Opens the dialog and returns at once; `handler` runs on the UI thread when it is answered. When the
// dialog cannot be shown (no event loop, no parent, the dialog modules missing), the error is logged and
// no handler runs.
void show_file_dialog(const FileDialogRequest& request, FileDialogHandler handler);

}  // namespace reelwarden::ui::shell
