#pragma once
// Notices a camera card mounted while the program runs: the volumes are listed every 3 seconds on a
// worker thread, and a root that qualifies now but did not at the previous scan is announced. Each listing
// is also handed on whole, for what follows a volume that goes.
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "volumes/volumes.h"

namespace reelwarden::ui::mount_watch {

using IsSourceCard = std::function<bool(const volumes::Volume&)>;
using OnCardMounted = std::function<void(std::filesystem::path root)>;
using OnListed = std::function<void(const std::vector<volumes::Volume>& volumes)>;

// The watcher's state; UI thread only.
struct MountWatch {
    IsSourceCard is_source_card;
    OnCardMounted on_card_mounted;
    OnListed on_listed;  // may be empty
    std::optional<std::set<std::filesystem::path>>
        known;  // roots that qualified at the last scan; none before the first
    bool scanning = false;
};

// Keeps the watcher and its timer alive while held.
struct Handle {
    std::shared_ptr<MountWatch> watch;
    std::unique_ptr<QTimer> timer;
};

// Scans once at once (that scan only records what is already mounted), then every 3 seconds. UI thread.
Handle start(IsSourceCard is_source_card, OnCardMounted on_card_mounted, OnListed on_listed = {});

// Starts a scan on a worker thread; does nothing while the previous scan still runs.
void poll(const std::shared_ptr<MountWatch>& watch);

// The worker's body.
std::vector<volumes::Volume> volume_list_job();

// A scan's result on the UI thread: hands it to `on_listed`, then calls `on_card_mounted` for each newly
// qualifying root, in root order.
void bg_done_mount_scan(MountWatch& watch, const std::vector<volumes::Volume>& volumes);

}  // namespace reelwarden::ui::mount_watch
