// Applied preferences reach the running browser: cache limits and expiry, the image budget, the
// favourites, the colour management (a change empties the decoded pictures), the delete command's label.
#include "browser/image_budget.h"
#include "desktop/words.h"
#include "platform/memory.h"
#include "thumbs/disk_cache.h"
#include "thumbs/sort_cache.h"
#include "ui/browser/controller/browser_controller.h"
#include "ui/browser/browser_state.h"

namespace reelwarden::ui::browser {

void App::apply_preferences() {
    const Settings& settings = *settings_;
    if (caches_.disk) caches_.disk->set_limits(thumbs::disk_cache_limits(settings.cache));
    if (caches_.sort) caches_.sort->expiry_secs = sort_cache::expiry_secs(settings.cache);
    image_budget_ = rules::image_budget(platform::physical_memory_bytes(), settings.cache.memory_percent);
    trim_image_memory();
    refresh_favorites();
    // Pictures converted for the former colours would stay wrong: all are made again.
    if (colors_ && colors_->update(settings.color)) {
        thumbs_.clear();
        previews_.clear();
        apply_filter();
        if (loupe_item_) show_item();
    }
    update_delete_label();
    apply_filter();
}

void App::update_delete_label() {
    browser_.set_delete_label(settings_->preferences.delete_to_bin ? desktop::move_to_trash_label()
                                                                   : QStringLiteral("Delete\u2026"));
}

}  // namespace reelwarden::ui::browser
