/*
 * Builds the request for each dialog and opens none: the result is plain data that a caller hands
 * to show_file_dialog along with a handler. Each function starts from file_dialog_request, which
 * drops a start folder that is not an existing directory. Filters and suggested names are added on
 * top, through with_filter and save_request.
 */
#include "ui/shell/file_dialogs.h"

namespace reelwarden::ui::shell {
namespace {

namespace fs = std::filesystem;
using Operation = FileDialogOperation;

// Takes the request by value and returns it with one more filter, so calls can be nested.
// Extensions come without a dot, since the dialog code adds "*." for the pattern and "." for a
// name typed without one.
FileDialogRequest with_filter(FileDialogRequest request, std::string name, std::vector<std::string> extensions) {
    request.filters.push_back({std::move(name), std::move(extensions)});
    return request;
}

FileDialogRequest save_request(QQuickWindow& parent, std::string title, std::string refusal_title,
                               std::string file_name, std::string filter, std::string extension) {
    // No start folder is given, so the suggested name is placed in whichever folder the dialog
    // itself starts in.
    FileDialogRequest request = file_dialog_request(parent, std::move(title), Operation::save_file);
    request.refusal_title = std::move(refusal_title);
    request.file_name = std::move(file_name);
    // The single extension is also the one a typed name receives: with "json", "mine" is saved as
    // "mine.json".
    return with_filter(std::move(request), std::move(filter), {std::move(extension)});
}

// The last name of a folder path, also when the path ends in a separator.
std::string folder_name(const fs::path& folder) {
    // "/media/card/" has an empty filename, so its parent "/media/card" is used and gives "card".
    // "/" has no relative part, stays as it is and gives an empty name, which callers must handle.
    const fs::path trimmed = folder.has_filename() || !folder.has_relative_path() ? folder : folder.parent_path();
    return trimmed.filename().string();
}

}  // namespace

FileDialogRequest folder_to_ingest_dialog(QQuickWindow& ingest, const std::optional<fs::path>& source) {
    return file_dialog_request(ingest, "Folder to ingest", Operation::choose_folder, source);
}

FileDialogRequest primary_destination_dialog(QQuickWindow& ingest, const std::optional<fs::path>& primary) {
    return file_dialog_request(ingest, "Primary destination", Operation::choose_folder, primary);
}

FileDialogRequest backup_destination_dialog(QQuickWindow& ingest, const std::optional<fs::path>& backup) {
    return file_dialog_request(ingest, "Backup destination", Operation::choose_folder, backup);
}

FileDialogRequest open_folder_dialog(QQuickWindow& main) {
    return file_dialog_request(main, "Open folder", Operation::choose_folder);
}

FileDialogRequest disk_cache_location_dialog(QQuickWindow& preferences) {
    return file_dialog_request(preferences, "Disk cache location", Operation::choose_folder);
}

FileDialogRequest icc_profile_dialog(QQuickWindow& preferences) {
    // Either extension matches, as both go into one filter's pattern list.
    return with_filter(file_dialog_request(preferences, "ICC profile", Operation::open_file), "ICC profile",
                       {"icc", "icm"});
}

FileDialogRequest import_settings_dialog(QQuickWindow& preferences) {
    FileDialogRequest request = file_dialog_request(preferences, "Import settings", Operation::open_file);
    // Without this, the message about an unusable answer would carry the dialog's own title,
    // "Import settings".
    request.refusal_title = "Settings not imported";
    return with_filter(std::move(request), "Settings", {"json"});
}

FileDialogRequest export_settings_dialog(QQuickWindow& preferences) {
    return save_request(preferences, "Export settings", "Settings not exported", "Reelwarden settings.json", "Settings",
                        "json");
}

FileDialogRequest export_metadata_dialog(QQuickWindow& main, const fs::path& folder) {
    std::string name = folder_name(folder);
    // Keeps the suggested name from starting with a space when the folder is a root such as "/".
    if (name.empty()) name = "Resolve";
    return save_request(main, "Export Metadata for Resolve", "Metadata not exported", name + " metadata.csv", "CSV",
                        "csv");
}

FileDialogRequest save_notices_dialog(QQuickWindow& licences) {
    return save_request(licences, "Save notices", "Notices not saved", "Reelwarden third-party notices.txt", "Text",
                        "txt");
}

}  // namespace reelwarden::ui::shell
