// The cards' menus, the folder dialogs, drags and drops, and the Volumes list's words.
#include "base/logging.h"
#include "base/path_text.h"
#include "camera/card_scan.h"
#include "desktop/file_manager.h"
#include "ui/ingest/ingest_text.h"
#include "ui/ingest/ingest_ui.h"
#include "ui/shell/file_dialogs.h"
#include "volumes/volume_drag.h"

namespace reelwarden::ui {
namespace {

constexpr std::string_view cloud_prefix = "reelwarden-cloud:";
constexpr std::string_view volume_prefix = "reelwarden-volume:";

std::optional<std::string> parse_cloud_drag_item(const DragData& item) {
    if (!item.text || !item.text->starts_with(cloud_prefix)) return std::nullopt;
    return item.text->substr(cloud_prefix.size());
}

void reveal(const std::filesystem::path& path) {
    if (auto shown = desktop::reveal_in_file_manager(path); !shown)
        logging::get("reelwarden::ingest::ui")->warn("cannot show {} in the file manager: {}", path.string(), shown.error());
}

// The folders that hold a volume's photos, in scan order without repeats side by side; the root alone
// when there are none.
std::vector<std::filesystem::path> photo_folders_job(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> folders;
    const auto scanned = camera::scan_camera_card(root, {.media = {.photos = true, .video = false, .audio = false}});
    if (scanned)
        for (const camera::CardFile& file : *scanned)
            if (file.path.has_parent_path() && (folders.empty() || !paths_equal(folders.back(), file.path.parent_path())))
                folders.push_back(file.path.parent_path());
    if (folders.empty()) folders.push_back(root);
    return folders;
}

}  // namespace

void IngestUi::source_action(const QString& word) {
    if (word == "eject") {
        if (source_ && source_->volume) eject_volume(*source_->volume);
    } else if (word == "remove") {
        auto_source_pending_ = false;
        set_source(std::nullopt);
    } else if (word == "reveal") {
        if (source_) reveal(scan_path(*source_));
    }
}

void IngestUi::destination_action(int role, const QString& word) {
    const auto folder = destination_folder(role - 1);
    if (word == "eject") {
        if (folder)
            if (const auto volume = volume_for_path(*folder)) eject_volume(*volume);
    } else if (word == "browse") {
        choose_folder_dialog(role);
    } else if (word == "remove") {
        role == 1 ? set_primary_destination(std::nullopt) : set_backup_destination(std::nullopt);
    } else if (word == "reveal") {
        if (folder) reveal(*folder);
    } else if (word == "clear-recents" && role == 1) {
        clear_recents();
    }
}

void IngestUi::clear_recents() {
    if (!primary_) return;
    const auto rows = recent_destination_rows(*primary_);
    std::erase_if(settings_->ingest.recent_dests, [&](const StoredPath& entry) {
        return std::ranges::any_of(rows, [&](const auto& row) { return paths_equal(entry, row); });
    });
    save_settings();
    update_recent_primaries();
}

void IngestUi::choose_recent_primary(const QString& folder) { set_primary_destination(folder.toStdString()); }

void IngestUi::choose_source_folder(const QString& subfolder) {
    if (!source_) return;
    IngestSource narrowed = *source_;
    narrowed.subfolder = subfolder.isEmpty() ? std::nullopt : std::optional(subfolder.toStdString());
    set_source(std::move(narrowed));
}

void IngestUi::volume_action(const QString& key, const QString& word) {
    const std::string id = key.toStdString();
    if (const auto account = std::ranges::find(cloud_rows_, id, &CloudAccount::id); account != cloud_rows_.end()) {
        if (word == "primary") set_cloud_primary(account->id);
        if (word == "backup") set_cloud_backup(account->id);
        return;
    }
    const auto listed = volumes();
    const auto volume = std::ranges::find_if(listed, [&](const Volume& v) { return path_text(v.root) == key; });
    if (volume == listed.end()) return;
    if (word == "open") open_volume(*volume);
    else if (word == "eject") eject_volume(*volume);
    else if (word == "source") assign_path_to_role(0, volume->root);
    else if (word == "primary") assign_path_to_role(1, volume->root);
    else if (word == "backup") assign_path_to_role(2, volume->root);
}

QString IngestUi::drag_text(const QString& key) const {
    const std::string id = key.toStdString();
    if (std::ranges::find(cloud_rows_, id, &CloudAccount::id) != cloud_rows_.end())
        return q(std::string(cloud_prefix) + id);
    for (const Volume& volume : volumes())
        if (path_text(volume.root) == key) return q(volume_drag_text(volume.root));
    return {};
}

std::optional<std::filesystem::path> IngestUi::parse_drag_item(int role, const DragData& item) const {
    std::optional<std::filesystem::path> candidate;
    if (item.text) {
        if (!item.text->starts_with(volume_prefix)) return std::nullopt;
        candidate = volume_drag_folder(*item.text);
    } else if (item.files && item.files->size() == 1) {
        std::error_code error;
        if (std::filesystem::is_directory(item.files->front(), error)) candidate = item.files->front();
    }
    if (!candidate) return std::nullopt;
    const std::filesystem::path& c = *candidate;
    bool refused = false;
    if (role == 0) {
        refused = (primary_ && paths_equal(c, *primary_)) || (backup_ && paths_equal(c, *backup_));
    } else if (role == 1) {
        refused = (source_ && paths_equal(c, source_->path)) || (backup_ && (path_inside(*backup_, c) || path_inside(c, *backup_)));
    } else {
        refused = (primary_ && (path_inside(*primary_, c) || path_inside(c, *primary_))) ||
                  (source_ && path_inside(c, source_->path));
    }
    return refused ? std::nullopt : candidate;
}

bool IngestUi::accepts_drop(int role, const DragData& item) const {
    if (parse_drag_item(role, item)) return true;
    return role != 0 && parse_cloud_drag_item(item).has_value();
}

void IngestUi::drop(int role, const DragData& item) {
    if (const auto id = parse_cloud_drag_item(item)) {
        if (role == 1) set_cloud_primary(*id);
        if (role == 2) set_cloud_backup(*id);
        return;
    }
    if (const auto folder = parse_drag_item(role, item)) assign_path_to_role(role, *folder);
}

void IngestUi::choose_folder_dialog(int role) {
    QQuickWindow* parent = ingest_window();
    if (!parent) return;
    const auto request = role == 0   ? folder_to_ingest_dialog(*parent, source_ ? std::optional(source_->path) : std::nullopt)
                         : role == 1 ? primary_destination_dialog(*parent, primary_)
                                     : backup_destination_dialog(*parent, backup_);
    show_file_dialog(request, [self = weak_from_this(), role](std::optional<std::filesystem::path> folder) {
        if (const auto alive = self.lock(); alive && folder) alive->folder_chosen(role, *folder);
    });
}

void IngestUi::folder_chosen(int role, const std::filesystem::path& folder) {
    const auto accepted = parse_drag_item(role, DragData{.text = volume_drag_text(folder)});
    if (!accepted) {
        window().set_status_text(QStringLiteral(
            "That folder is already in use: the backup can't be the primary folder, inside it, or on the source."));
        return;
    }
    assign_path_to_role(role, *accepted);
}

void IngestUi::open_volume(const Volume& volume) {
    switch (settings_->preferences.volume_double_click) {
        case VolumeDoubleClick::FileManager:
            if (auto opened = desktop::open_in_file_manager(volume.root); !opened)
                logging::get("reelwarden::ingest::ui")
                    ->warn("cannot open {} in the file manager: {}", volume.root.string(), opened.error());
            return;
        case VolumeDoubleClick::ContactSheet:
            bg::spawn(shared_from_this(), [root = volume.root] { return photo_folders_job(root); },
                      [cell = open_folders_](IngestUi&, bg::Outcome<std::vector<std::filesystem::path>> folders) {
                          if (folders && *cell) (*cell)(std::move(*folders), false);
                      });
            return;
        case VolumeDoubleClick::Source: assign_path_to_role(0, volume.root); return;
    }
}

}  // namespace reelwarden::ui
