#pragma once
// Every file and folder dialog of the program, one request each, for its window.
#include <QQuickWindow>

#include <filesystem>
#include <optional>

#include "ui/shell/file_dialog.h"

namespace reelwarden::ui::shell {

// The Ingest window's three folders; each opens at the role's current folder while that exists.
FileDialogRequest folder_to_ingest_dialog(QQuickWindow& ingest, const std::optional<std::filesystem::path>& source);
FileDialogRequest primary_destination_dialog(QQuickWindow& ingest, const std::optional<std::filesystem::path>& primary);
FileDialogRequest backup_destination_dialog(QQuickWindow& ingest, const std::optional<std::filesystem::path>& backup);

FileDialogRequest open_folder_dialog(QQuickWindow& main);
FileDialogRequest disk_cache_location_dialog(QQuickWindow& preferences);
FileDialogRequest icc_profile_dialog(QQuickWindow& preferences);
FileDialogRequest import_settings_dialog(QQuickWindow& preferences);
FileDialogRequest export_settings_dialog(QQuickWindow& preferences);
// Suggests "<folder's name> metadata.csv"; a folder without a name gives "Resolve metadata.csv".
FileDialogRequest export_metadata_dialog(QQuickWindow& main, const std::filesystem::path& folder);
FileDialogRequest save_notices_dialog(QQuickWindow& licences);

}  // namespace reelwarden::ui::shell
