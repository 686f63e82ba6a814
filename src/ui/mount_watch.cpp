#include "ui/mount_watch.h"

#include <algorithm>
#include <chrono>
#include <iterator>

#include "base/logging.h"
#include "base/text.h"
#include "ui/bg.h"

namespace reelwarden::ui::mount_watch {
namespace {

// How often the mounted volumes are listed again, to see a card that arrived.
constexpr std::chrono::seconds mount_poll_interval{3};

}  // namespace

std::vector<volumes::Volume> volume_list_job() { return volumes::list_volumes(); }

void poll(const std::shared_ptr<MountWatch>& watch) {
    // A tick inside a slow scan is skipped, not queued.
    if (watch->scanning) return;
    watch->scanning = true;
    bg::spawn(watch, volume_list_job, [](MountWatch& state, bg::Outcome<std::vector<volumes::Volume>> volumes) {
        // A scan that failed (the task logged why) announces nothing; the next tick scans again.
        if (!volumes) {
            state.scanning = false;
            return;
        }
        bg_done_mount_scan(state, *volumes);
    });
}

void bg_done_mount_scan(MountWatch& watch, const std::vector<volumes::Volume>& volumes) {
    watch.scanning = false;
    if (watch.on_listed) watch.on_listed(volumes);
    std::set<std::filesystem::path> qualifying;
    for (const volumes::Volume& volume : volumes)
        if (watch.is_source_card(volume)) qualifying.insert(volume.root);
    if (!watch.known) {
        watch.known = std::move(qualifying);
        return;
    }
    std::vector<std::filesystem::path> fresh;
    std::set_difference(qualifying.begin(), qualifying.end(), watch.known->begin(), watch.known->end(),
                        std::back_inserter(fresh));
    // A card that was removed drops out here and counts as new when it comes back.
    watch.known = std::move(qualifying);
    const auto log = base::logging::get("reelwarden::mount_watch");
    for (std::filesystem::path& root : fresh) {
        log->info("camera card mounted: {}", base::text::to_display(root.string()));
        watch.on_card_mounted(std::move(root));
    }
}

Handle start(IsSourceCard is_source_card, OnCardMounted on_card_mounted, OnListed on_listed) {
    Handle handle{.watch = std::make_shared<MountWatch>(), .timer = std::make_unique<QTimer>()};
    handle.watch->is_source_card = std::move(is_source_card);
    handle.watch->on_card_mounted = std::move(on_card_mounted);
    handle.watch->on_listed = std::move(on_listed);
    poll(handle.watch);
    handle.timer->setInterval(mount_poll_interval);
    QObject::connect(handle.timer.get(), &QTimer::timeout, [watch = handle.watch] { poll(watch); });
    handle.timer->start();
    return handle;
}

}  // namespace reelwarden::ui::mount_watch
