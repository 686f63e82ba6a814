// The mounted volumes: one listing at a time, what a new listing changes, and ejecting a volume.
#include <fmt/format.h>

#include "base/path_text.h"
#include "ui/ingest/ingest_text.h"
#include "ui/ingest/ingest_ui.h"
#include "ui/mount_watch.h"

namespace reelwarden::ui {
namespace {

bool same_listing(const std::vector<Volume>& a, const std::vector<Volume>& b) {
    return std::ranges::equal(a, b, same_volume);
}

}  // namespace

void IngestUi::refresh_volumes() {
    if (volumes_listing_->exchange(true)) return;
    bg::spawn(shared_from_this(), [] { return mount_watch::volume_list_job(); },
              [](IngestUi& ui, bg::Outcome<std::vector<Volume>> result) { ui.on_volume_list(std::move(result)); });
}

void IngestUi::on_volume_list(bg::Outcome<std::vector<Volume>> result) {
    // Also after a listing that broke off, or no listing would ever start again.
    volumes_listing_->store(false);
    if (!result) return;
    const std::vector<Volume>& listed = *result;
    bool changed = false;
    {
        std::lock_guard lock(volumes_mutex_);
        changed = !same_listing(volumes_, listed);
        volumes_ = listed;
    }
    const auto pending = std::exchange(pending_source_, std::nullopt);
    const auto as_source = [&](const Volume& volume) {
        auto_source_pending_ = false;
        set_source(IngestSource{.path = volume.root, .volume = volume});
    };
    if (pending)
        for (const Volume& volume : listed)
            if (paths_equal(volume.root, *pending)) return as_source(volume);
    if (source_ && source_->volume) {
        if (std::ranges::none_of(listed, [&](const Volume& v) { return paths_equal(v.root, source_->path); }))
            return set_source(std::nullopt);
    } else if (!source_ && auto_source_pending_) {
        const Preferences& preferences = settings_->preferences;
        for (const Volume& volume : listed) {
            const bool candidate =
                volume.card || (preferences.auto_source && volume_label_matches(preferences.source_names, volume.label));
            if (candidate && !(primary_ && paths_equal(volume.root, *primary_))) return as_source(volume);
        }
    }
    // Destinations restored before the volumes were known read as their volumes from now on.
    if (changed && update_volume_rows()) refresh();
}

void IngestUi::eject_volume(const Volume& volume) {
    window().set_busy(true);
    window().set_status_text(q(fmt::format("Ejecting {}\u2026", volume.label)));
    bg::spawn(
        shared_from_this(),
        [root = volume.root, label = volume.label] {
            const auto ejected = reelwarden::eject_volume(root);
            return ejected ? fmt::format("{} was ejected.", label) : fmt::format("Couldn't eject {}: {}", label, ejected.error());
        },
        [label = volume.label](IngestUi& ui, bg::Outcome<std::string> result) { ui.on_eject(label, std::move(result)); });
}

void IngestUi::on_eject(std::string label, bg::Outcome<std::string> result) {
    window().set_busy(false);
    window().set_status_text(q(result ? *result : fmt::format("Couldn't eject {}: {}", label, result.error().reason)));
    refresh_volumes();
}

}  // namespace reelwarden::ui
