// The Volumes list: one listing at a time, what a new listing changes, the tiles' words, ejecting a volume.
#include <fmt/format.h>

#include "base/escaped_name.h"
#include "base/format_bytes.h"
#include "base/logging.h"
#include "base/path_text.h"
#include "base/utf8_path.h"
#include "camera/card_scan.h"
#include "desktop/file_manager.h"
#include "cloud/cloud_transfer_log.h"
#include "desktop/qt_text.h"
#include "ingest/destination_names.h"
#include "platform/path_within.h"
#include "ui/ingest/ingest_handlers.h"
#include "ui/ingest/ingest_ui.h"
#include "ui/mount_watch.h"
#include "volumes/volume_drag.h"

namespace reelwarden::ui::ingest {
namespace {

// The folders that hold a volume's photos, in scan order without repeats side by side; the root alone
// when there are none.
std::vector<std::filesystem::path> photo_folders_job(const std::filesystem::path& root) {
    // Each photo's folder is compared only with the last one kept, so files scanned from A, A, B,
    // A give A, B, A. A folder is listed again when the scan comes back to it later.
    std::vector<std::filesystem::path> folders;
    const auto scanned = camera::scan_camera_card(root, {.media = {.photos = true, .video = false, .audio = false}});
    if (scanned)
        for (const camera::CardFile& file : scanned->files)
            if (file.path.has_parent_path() &&
                (folders.empty() || !base::paths_equal(folders.back(), file.path.parent_path())))
                folders.push_back(file.path.parent_path());
    // A scan that failed and a volume without photos both end here, so the caller gets at least
    // one folder.
    if (folders.empty()) folders.push_back(root);
    return folders;
}

// Compares pair by pair in listing order: the same volumes in another order count as a change.
bool same_listing(const std::vector<volumes::Volume>& a, const std::vector<volumes::Volume>& b) {
    return std::ranges::equal(a, b, same_volume);
}

// Looks at the roots alone. A drive whose other details changed while it stayed mounted still
// counts as the same, which is how on_volume_list tells a change of drives from a change of
// details.
bool same_roots(const std::vector<volumes::Volume>& a, const std::vector<volumes::Volume>& b) {
    return std::ranges::equal(
        a, b, [](const volumes::Volume& x, const volumes::Volume& y) { return base::paths_equal(x.root, y.root); });
}

}  // namespace

std::string volume_name(const volumes::Volume& volume) {
    return volume.label.empty() ? base::escaped_path(volume.root) : volume.label;
}

// The handlers are given the weak pointer, so the window's record does not keep the controller
// alive.
void IngestVolumeList::install_handlers(IngestWindowState& w, const std::weak_ptr<IngestUi>& self) {
    w.on_drag_text = weakly(self, &IngestUi::volume_list, &IngestVolumeList::drag_text);
    w.on_drag_image = weakly(self, &IngestUi::volume_list, &IngestVolumeList::drag_image);
    w.on_volume_action = weakly(self, &IngestUi::volume_list, &IngestVolumeList::volume_action);
}

void reveal(const std::filesystem::path& path) {
    if (auto shown = desktop::reveal_in_file_manager(path); !shown)
        base::logging::get("reelwarden::ingest::ui")
            ->warn("cannot show {} in the file manager: {}", path.string(), shown.error());
}

void IngestVolumeList::refresh_volumes() {
    // The exchange tests and claims the flag in one step. A call made while a listing runs is
    // dropped, not queued, and the flag stays set until on_volume_list clears it.
    if (volumes_listing_->exchange(true)) return;
    bg::spawn(
        ui_.shared_from_this(), [] { return mount_watch::volume_list_job(); },
        [](IngestUi& ui, bg::Outcome<std::vector<volumes::Volume>> result) {
            ui.volume_list().on_volume_list(std::move(result));
        });
}

// Stores the new listing, then settles the source at most once: first the volume waiting in
// pending_source_, then the removal of a source whose volume is gone, then the automatic pick. A
// branch that sets the source returns before the row update at the end.
void IngestVolumeList::on_volume_list(bg::Outcome<std::vector<volumes::Volume>> result) {
    // Also after a listing that broke off, or no listing would ever start again.
    volumes_listing_->store(false);
    // A failed listing leaves the last known volumes and the pending source as they were, for the
    // next listing to use.
    if (!result) return;
    const std::vector<volumes::Volume>& listed = *result;
    bool changed = false;
    bool drives_changed = false;
    {
        // The lock covers just the comparison and the replacement. volumes() and volume_for_path()
        // take the same mutex, which is not recursive, so calling them or update_volume_rows()
        // inside this block would deadlock.
        std::lock_guard lock(volumes_mutex_);
        // The first listing counts as a change even when it is empty; compared with the still
        // empty volumes_ alone, it would look like no change.
        changed = !volumes_known_ || !same_listing(volumes_, listed);
        // Must be worked out before volumes_ is overwritten below, like the line above.
        drives_changed = !volumes_known_ || !same_roots(volumes_, listed);
        volumes_ = listed;
    }
    volumes_known_ = true;
    // The destination cards' free space follows the drives, also those that are not listed.
    destinations_.refresh_free_space();
    // Taken out whether or not this listing contains it: a pending root that is not listed now is
    // forgotten and later listings do not look for it.
    const auto pending = std::exchange(pending_source_, std::nullopt);
    // Making a volume the source also ends the automatic pick, so a card listed later does not
    // replace it by that route.
    const auto as_source = [&](const volumes::Volume& volume) {
        auto_source_pending_ = false;
        source_card_.set_source(IngestSource{.path = volume.root, .volume = volume});
    };
    if (pending)
        for (const volumes::Volume& volume : listed)
            if (base::paths_equal(volume.root, *pending)) return as_source(volume);
    // A source taken as a whole volume is removed once its root is no longer listed. A source that
    // is a plain folder carries no volume and stays untouched by this check.
    if (source_card_.source() && source_card_.source()->volume) {
        if (std::ranges::none_of(listed, [&](const volumes::Volume& v) {
                return base::paths_equal(v.root, source_card_.source()->path);
            }))
            return source_card_.set_source(std::nullopt);
    } else if (!source_card_.source() && auto_source_pending_) {
        const settings::Preferences& preferences = ui_.settings().preferences;
        for (const volumes::Volume& volume : listed) {
            // A card qualifies by itself; another volume needs both the preference and a label
            // that matches one of the source names. The first candidate in listing order wins.
            const bool candidate = volume.card ||
                                   (preferences.auto_source &&
                                    volumes::volume_label_matches(preferences.source_names, volume.label));
            // The volume whose root is the primary destination is passed over, so the automatic
            // pick does not read from the very place it copies to. The whole paths are compared: a
            // destination in a folder below the root does not rule its volume out.
            if (candidate && !(destinations_.primary() && base::paths_equal(volume.root, *destinations_.primary())))
                return as_source(volume);
        }
    }
    // Destinations restored before the volumes were known read as their volumes from now on, and what
    // depends on which drives there are (one drive for both destinations) follows them; free space alone
    // changes only the rows.
    if (changed && (update_volume_rows() || drives_changed)) ui_.refresh();
}

void IngestVolumeList::eject_volume(const volumes::Volume& volume) {
    ui_.window().set_busy(true);
    ui_.window().set_status_text(desktop::qt_text(fmt::format("Ejecting {}\u2026", volume_name(volume))));
    // The job and its callback hold their own copies of the root and the label, because the volume
    // passed in may be gone by then: volume_action passes an element of its local list.
    bg::spawn(
        ui_.shared_from_this(),
        [root = volume.root, label = volume_name(volume)] {
            // A refused ejection is a normal result here, already worded for the user. The error
            // branch in on_eject covers a job that itself broke off.
            const auto ejected = reelwarden::volumes::eject_volume(root);
            return ejected ? fmt::format("{} was ejected.", label)
                           : fmt::format("Couldn't eject {}: {}", label, ejected.error());
        },
        [label = volume_name(volume)](IngestUi& ui, bg::Outcome<std::string> result) {
            ui.volume_list().on_eject(label, std::move(result));
        });
}

void IngestVolumeList::on_eject(std::string label, bg::Outcome<std::string> result) {
    ui_.window().set_busy(false);
    ui_.window().set_status_text(
        desktop::qt_text(result ? *result : fmt::format("Couldn't eject {}: {}", label, result.error().reason)));
    // Runs after a failure too. The tile is not removed here; it goes when a listing no longer
    // contains the volume.
    refresh_volumes();
}

// A key is either a cloud account's id or a volume's escaped root, as update_volume_rows wrote it
// into the row. Accounts are tried first, and a match ends the call.
void IngestVolumeList::volume_action(const QString& key, const QString& word) {
    const std::string id = desktop::utf8_text(key);
    if (const auto account = std::ranges::find(cloud_rows_, id, &settings::CloudAccount::id);
        account != cloud_rows_.end()) {
        // A cloud tile answers to these two words; others do nothing.
        if (word == "primary") destinations_.set_cloud_primary(account->id);
        if (word == "backup") destinations_.set_cloud_backup(account->id);
        return;
    }
    // Works on a copy, so the volume found stays valid even if an action leads to a new listing.
    // Roots are escaped and compared with the key, not the key turned back into a path. A tile
    // whose volume has gone finds no match and nothing happens.
    const auto listed = volumes();
    const auto volume = std::ranges::find_if(
        listed, [&](const volumes::Volume& v) { return desktop::qt_escaped_path(v.root) == key; });
    if (volume == listed.end()) return;
    if (word == "open")
        open_volume(*volume);
    else if (word == "eject")
        eject_volume(*volume);
    else if (word == "source")
        drops_.assign_path_to_role(Slot::Source, volume->root);
    else if (word == "primary")
        drops_.assign_path_to_role(Slot::Primary, volume->root);
    else if (word == "backup")
        drops_.assign_path_to_role(Slot::Backup, volume->root);
}

// Looks the key up as volume_action does, accounts before volumes. A key that matches neither
// gives an empty text.
QString IngestVolumeList::drag_text(const QString& key) const {
    const std::string id = desktop::utf8_text(key);
    if (std::ranges::find(cloud_rows_, id, &settings::CloudAccount::id) != cloud_rows_.end())
        return cloud_drag_text(id);
    for (const volumes::Volume& volume : volumes())
        if (desktop::qt_escaped_path(volume.root) == key)
            return desktop::qt_text(volumes::volume_drag_text(volume.root));
    return {};
}

void IngestVolumeList::open_volume(const volumes::Volume& volume) {
    switch (ui_.settings().preferences.volume_double_click) {
        case settings::VolumeDoubleClick::FileManager:
            if (auto opened = desktop::open_in_file_manager(volume.root); !opened)
                base::logging::get("reelwarden::ingest::ui")
                    ->warn("cannot open {} in the file manager: {}", base::escaped_path(volume.root), opened.error());
            return;
        case settings::VolumeDoubleClick::ContactSheet:
            // Finding the photo folders means scanning the volume, so it runs in the background
            // with a copy of the root.
            bg::spawn(
                ui_.shared_from_this(), [root = volume.root] { return photo_folders_job(root); },
                [cell = ui_.open_folders()](IngestUi&, bg::Outcome<std::vector<std::filesystem::path>> folders) {
                    // The callback is looked at when the scan ends, not when it starts; if none is
                    // set by then, or the job failed, nothing opens.
                    if (folders && *cell) (*cell)(std::move(*folders), false, true);
                });
            return;
        case settings::VolumeDoubleClick::Source: drops_.assign_path_to_role(Slot::Source, volume.root); return;
    }
}

// Returns a copy made under the lock, so callers can walk it while a new listing replaces
// volumes_.
std::vector<volumes::Volume> IngestVolumeList::volumes() const {
    std::lock_guard lock(volumes_mutex_);
    return volumes_;
}

// The volume with the longest root that holds the path wins. For /Volumes/CARD/DCIM both / (1
// character) and /Volumes/CARD (13) match, and the second is returned. Among roots of equal length
// the later one wins.
std::optional<volumes::Volume> IngestVolumeList::volume_for_path(const std::filesystem::path& path) const {
    std::lock_guard lock(volumes_mutex_);
    const volumes::Volume* best = nullptr;
    for (const volumes::Volume& volume : volumes_)
        if (platform::path_within(path, volume.root) &&
            (!best || volume.root.native().size() >= best->root.native().size()))
            best = &volume;
    // The volume is copied while the lock is still held, since best points into volumes_.
    return best ? std::optional(*best) : std::nullopt;
}

bool IngestVolumeList::update_volume_rows() {
    const std::vector<volumes::Volume> listed = volumes();
    // Paths of the source and the folder destinations. A row is marked used when its root equals
    // one of them, not when one merely lies inside the volume.
    std::vector<std::filesystem::path> used;
    if (source_card_.source()) used.push_back(source_card_.source()->path);
    if (destinations_.primary()) used.push_back(*destinations_.primary());
    if (destinations_.backup()) used.push_back(*destinations_.backup());
    // Drives of one label are named apart by their folders, as the transfer window names destinations.
    std::vector<reelwarden::ingest::DiskDestination> drives;
    // Built in the order of listed, since the loop below uses one index for listed, drives and
    // names.
    for (const volumes::Volume& volume : listed) drives.push_back({volume.root, volume_name(volume)});
    const std::vector<std::string> names = reelwarden::ingest::told_apart_names(drives);
    std::vector<VolumeEntry> rows;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const volumes::Volume& volume = listed[i];
        // Both sizes are unsigned: with 5 used of a total of 4, the plain difference would wrap to
        // a huge number, so it is shown as 0.
        const std::uint64_t free = volume.used > volume.total ? 0 : volume.total - volume.used;
        // A name that differs from the plain one means another drive shares it; just then the row
        // carries its folder as well.
        const bool told_apart = names[i] != drives[i].name;
        rows.push_back({.detail = desktop::qt_text(fmt::format("{} free", base::format_bytes(free))),
                        .name = desktop::qt_text(names[i]),
                        .label = desktop::qt_text(drives[i].name),
                        .folder = told_apart ? desktop::qt_escaped_path(volume.root) : QString(),
                        .key = desktop::qt_escaped_path(volume.root),
                        .card = volume.card,
                        .used = std::ranges::any_of(
                            used, [&](const auto& path) { return base::paths_equal(volume.root, path); })});
    }
    // Refilled together with the rows, so volume_action and drag_text recognise exactly the
    // accounts that have a tile. Accounts that are not connected get none.
    cloud_rows_.clear();
    for (const settings::CloudAccount& account : ui_.settings().cloud.accounts) {
        if (!account.connected) continue;
        cloud_rows_.push_back(account);
        const QString name = desktop::qt_text(cloud::cloud_account_display_name(account));
        rows.push_back(
            {.detail = desktop::qt_text(std::string(settings::display_name(account.provider))),
             .name = name,
             .label = name,
             .key = desktop::qt_text(account.id),
             .cloud = true,
             .used = account.id == destinations_.cloud_primary() || account.id == destinations_.cloud_backup()});
    }
    ui_.window().volumes().set_rows(std::move(rows));
    return destinations_.show_destination_volumes();
}

}  // namespace reelwarden::ui::ingest
