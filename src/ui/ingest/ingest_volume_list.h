#pragma once
// The Ingest window's Volumes list: the mounted volumes (one listing at a time), the connected cloud
// accounts beside them, what a new listing changes, ejecting, opening and dragging a tile.
#include <QString>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "settings/cloud_account.h"
#include "ui/bg.h"
#include "volumes/volumes.h"

namespace reelwarden::ui::ingest {

class IngestDestinations;
class IngestDrops;
class IngestSourceCard;
class IngestUi;
class IngestWindowState;

// The roots of the volumes mounted when the program started; none until they are listed.
struct StartupRoots {
    std::mutex mutex;
    std::optional<std::set<std::filesystem::path>> roots;
};

// Shows a path in the file manager; a failure is logged.
void reveal(const std::filesystem::path& path);

// What a volume's tile and every destination on its root are named: its label, else its root.
std::string volume_name(const volumes::Volume& volume);

class IngestVolumeList {
public:
    IngestVolumeList(IngestUi& ui, IngestSourceCard& source_card, IngestDestinations& destinations, IngestDrops& drops)
        : ui_(ui), source_card_(source_card), destinations_(destinations), drops_(drops) {}
    void install_handlers(IngestWindowState& window, const std::weak_ptr<IngestUi>& self);

    void refresh_volumes();
    void on_volume_list(bg::Outcome<std::vector<volumes::Volume>> result);
    void eject_volume(const volumes::Volume& volume);
    void on_eject(std::string label, bg::Outcome<std::string> result);
    std::vector<volumes::Volume> volumes() const;
    std::optional<volumes::Volume> volume_for_path(const std::filesystem::path& path) const;
    bool volumes_listing() const { return volumes_listing_->load(); }
    // Whether a listing has come in: before it, no folder is known to be on any volume or on none.
    bool volumes_known() const { return volumes_known_; }
    const std::shared_ptr<StartupRoots>& startup_roots() const { return startup_roots_; }
    // The list's rows and the destinations' cards as the volumes listed show them; true: a card's name
    // changed.
    bool update_volume_rows();

    // A card mounted while the program runs, taken by the next volume listing.
    void set_pending_source(std::filesystem::path root) { pending_source_ = std::move(root); }
    // Whether the next card listed becomes the source; a source the user chose or removed ends it.
    void set_auto_source_pending(bool pending) { auto_source_pending_ = pending; }
    bool auto_source_pending() const { return auto_source_pending_; }

    // A tile's menu words, its double click and its drag.
    void volume_action(const QString& key, const QString& word);
    void open_volume(const volumes::Volume& volume);
    QString drag_text(const QString& key) const;
    void drag_image(double x, double y, double width, double height, double pointer_x, double pointer_y);

private:
    IngestUi& ui_;
    // The parts it calls.
    IngestSourceCard& source_card_;     // the source a listed card becomes
    IngestDestinations& destinations_;  // the destinations a tile's menu sets and the rows show
    IngestDrops& drops_;                // a tile assigned to a role
    mutable std::mutex volumes_mutex_;
    std::vector<volumes::Volume> volumes_;
    bool volumes_known_ = false;
    std::vector<settings::CloudAccount> cloud_rows_;
    std::shared_ptr<std::atomic<bool>> volumes_listing_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<StartupRoots> startup_roots_ = std::make_shared<StartupRoots>();
    std::optional<std::filesystem::path> pending_source_;
    bool auto_source_pending_ = true;
};

}  // namespace reelwarden::ui::ingest
