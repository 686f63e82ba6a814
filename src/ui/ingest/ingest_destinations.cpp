// The Primary and Backup roles (a folder or a connected cloud account), their cards and the Volumes list.
#include <fmt/format.h>

#include "base/format_bytes.h"
#include "base/path_text.h"
#include "base/text.h"
#include "plan/free_space.h"
#include "transfer/cloud_transfer_log.h"
#include "ui/ingest/ingest_text.h"
#include "ui/ingest/ingest_ui.h"

namespace reelwarden::ui {
std::vector<Volume> IngestUi::volumes() const {
    std::lock_guard lock(volumes_mutex_);
    return volumes_;
}

std::optional<Volume> IngestUi::volume_for_path(const std::filesystem::path& path) const {
    std::lock_guard lock(volumes_mutex_);
    const Volume* best = nullptr;
    for (const Volume& volume : volumes_)
        if (path_inside(path, volume.root) && (!best || volume.root.native().size() >= best->root.native().size())) best = &volume;
    return best ? std::optional(*best) : std::nullopt;
}

std::optional<std::filesystem::path> IngestUi::destination_folder(int which) const {
    if (which == 0) return cloud_primary_ ? std::nullopt : primary_;
    return cloud_backup_ ? std::nullopt : backup_;
}

void IngestUi::set_primary_destination(std::optional<std::filesystem::path> folder) { set_destination_folder(0, std::move(folder)); }
void IngestUi::set_backup_destination(std::optional<std::filesystem::path> folder) { set_destination_folder(1, std::move(folder)); }

void IngestUi::set_destination_folder(int which, std::optional<std::filesystem::path> folder) {
    IngestWindowState& w = window();
    const bool primary = which == 0;
    (primary ? primary_ : backup_) = folder;
    (primary ? cloud_primary_ : cloud_backup_).reset();
    if (primary) {
        w.set_primary_is_cloud(false);
        w.set_has_primary(folder.has_value());
    } else {
        w.set_backup_is_cloud(false);
        w.set_has_backup(folder.has_value());
    }
    start_drive_probe(which, false);
    if (folder) {
        if (primary) {
            w.set_primary_folder(path_text(*folder));
            w.set_primary_free({});
        } else {
            w.set_backup_folder(path_text(*folder));
            w.set_backup_free({});
        }
        start_free_space(which, *folder);
    }
    update_volume_rows();
    refresh();
}

bool IngestUi::show_destination_volumes() {
    IngestWindowState& w = window();
    const QString primary_before = w.primary_name(), backup_before = w.backup_name();
    for (const int which : {0, 1}) {
        const bool primary = which == 0;
        const std::optional<std::filesystem::path>& folder = primary ? primary_ : backup_;
        // A cloud account keeps its own card.
        if ((primary ? cloud_primary_ : cloud_backup_).has_value()) continue;
        const auto volume = folder ? volume_for_path(*folder) : std::nullopt;
        const bool is_root = volume && paths_equal(volume->root, *folder);
        const QString label = volume ? q(volume->label) : QString();
        const QString title = !folder ? QString() : is_root ? label : q(file_name_or_path(*folder));
        if (primary) {
            w.set_primary_is_folder(!is_root);
            w.set_primary_name(title);
            w.set_primary_on_volume(volume.has_value());
            w.set_primary_volume(label);
        } else {
            w.set_backup_is_folder(!is_root);
            w.set_backup_name(title);
            w.set_backup_on_volume(volume.has_value());
            w.set_backup_volume(label);
        }
    }
    update_recent_primaries();
    return w.primary_name() != primary_before || w.backup_name() != backup_before;
}

void IngestUi::start_free_space(int which, const std::filesystem::path& folder) {
    bg::spawn(shared_from_this(), [folder] { return plan::free_space_for_path(folder); },
              [which, folder](IngestUi& ui, bg::Outcome<std::optional<std::uint64_t>> result) {
                  ui.on_free_space(which, folder, std::move(result));
              });
}

void IngestUi::on_free_space(int which, const std::filesystem::path& folder, bg::Outcome<std::optional<std::uint64_t>> result) {
    if (!result) return;
    IngestWindowState& w = window();
    // Only while the card still shows that folder.
    if ((which == 0 ? w.primary_folder() : w.backup_folder()) != path_text(folder)) return;
    const QString line = *result ? q(fmt::format("{} free", format_bytes(**result))) : QStringLiteral("Not available");
    which == 0 ? w.set_primary_free(line) : w.set_backup_free(line);
}

void IngestUi::set_cloud_primary(std::optional<std::string> id) { set_cloud_role(0, std::move(id)); }
void IngestUi::set_cloud_backup(std::optional<std::string> id) { set_cloud_role(1, std::move(id)); }

void IngestUi::set_cloud_role(int which, std::optional<std::string> id) {
    IngestWindowState& w = window();
    const bool primary = which == 0;
    const std::optional<std::string>& other = primary ? cloud_backup_ : cloud_primary_;
    if (id && other && *id == *other) {
        w.set_status_text(primary ? QStringLiteral("That account is already the Backup.")
                                  : QStringLiteral("That account is already Primary."));
        return;
    }
    std::optional<CloudAccount> account;
    if (id)
        for (const CloudAccount& candidate : settings_->cloud.accounts)
            if (candidate.id == *id && candidate.connected) {
                account = candidate;
                break;
            }
    if (!account) {
        if (primary && cloud_primary_) set_primary_destination(std::nullopt);
        if (!primary && std::exchange(cloud_backup_, std::nullopt)) set_backup_destination(std::nullopt);
        return;
    }
    const QString title = q(transfer::cloud_account_display_name(*account));
    const QString location = q(account->path.empty() ? account->bucket : fmt::format("{} / {}", account->bucket, account->path));
    const QString size = q(fmt::format("{} \u00b7 cloud", display_name(account->provider)));
    if (primary) {
        primary_.reset();
        cloud_primary_ = account->id;
        start_drive_probe(0, false);
        w.set_has_primary(true);
        w.set_primary_is_cloud(true);
        w.set_primary_is_folder(false);
        w.set_primary_name(title);
        w.set_primary_free(size);
        w.set_primary_folder(location);
    } else {
        backup_.reset();
        cloud_backup_ = account->id;
        health_[1].reset();
        w.set_has_backup(true);
        w.set_backup_is_cloud(true);
        w.set_backup_is_folder(false);
        w.set_backup_on_volume(false);
        w.set_backup_name(title);
        w.set_backup_free(size);
        w.set_backup_folder(location);
    }
    update_volume_rows();
    refresh();
}

void IngestUi::revalidate_destinations() {
    if (cloud_primary_) set_cloud_primary(std::optional(*cloud_primary_));
    if (cloud_backup_) set_cloud_backup(std::optional(*cloud_backup_));
    update_volume_rows();
    update_status_line();
}

bool IngestUi::update_volume_rows() {
    const std::vector<Volume> listed = volumes();
    std::vector<std::filesystem::path> used;
    if (source_) used.push_back(source_->path);
    if (primary_) used.push_back(*primary_);
    if (backup_) used.push_back(*backup_);
    std::vector<VolumeEntry> rows;
    for (const Volume& volume : listed) {
        const std::uint64_t free = volume.used > volume.total ? 0 : volume.total - volume.used;
        rows.push_back({.detail = q(fmt::format("{} free", format_bytes(free))),
                        .name = volume.label.empty() ? path_text(volume.root) : q(volume.label),
                        .key = path_text(volume.root),
                        .card = volume.card,
                        .used = std::ranges::any_of(used, [&](const auto& path) { return paths_equal(volume.root, path); })});
    }
    cloud_rows_.clear();
    for (const CloudAccount& account : settings_->cloud.accounts) {
        if (!account.connected) continue;
        cloud_rows_.push_back(account);
        rows.push_back({.detail = q(std::string(display_name(account.provider))),
                        .name = q(transfer::cloud_account_display_name(account)),
                        .key = q(account.id),
                        .cloud = true,
                        .used = account.id == cloud_primary_ || account.id == cloud_backup_});
    }
    window().volumes().set_rows(std::move(rows));
    return show_destination_volumes();
}

void IngestUi::update_recent_primaries() {
    QStringList recents;
    if (primary_ && !cloud_primary_)
        for (const auto& path : recent_destination_rows(*primary_)) recents.push_back(path_text(path));
    window().set_primary_recent_folders(recents);
}

std::vector<std::filesystem::path> IngestUi::recent_destination_rows(const std::filesystem::path& path) const {
    std::vector<std::filesystem::path> rows;
    if (!settings_->preferences.remember_dests) return rows;
    const auto volume = volume_for_path(path);
    for (const StoredPath& stored : settings_->ingest.recent_dests) {
        const std::filesystem::path entry = stored;
        const auto own = volume_for_path(entry);
        if ((own && volume && paths_equal(own->root, volume->root)) || (!own && !volume)) rows.push_back(entry);
        if (rows.size() == 5) break;
    }
    return rows;
}

void IngestUi::assign_path_to_role(int role, const std::filesystem::path& folder) {
    if (role == 1) return set_primary_destination(folder);
    if (role == 2) return set_backup_destination(folder);
    auto_source_pending_ = false;
    std::optional<Volume> volume;
    for (const Volume& listed : volumes())
        if (paths_equal(listed.root, folder)) {
            volume = listed;
            break;
        }
    set_source(IngestSource{.path = folder, .volume = std::move(volume)});
}

}  // namespace reelwarden::ui
