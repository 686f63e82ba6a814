// Opening a folder as a contact sheet: the tab at once, the items from a background listing.
#include <thread>

#include "ui/browser/controller/browser_controller.h"
#include "base/logging.h"
#include "base/path_text.h"
#include "base/text.h"
#include "project/listing.h"
#include "project/load_folder.h"
#include "ui/bg.h"
#include "ui/shell/file_dialogs.h"

namespace reelwarden::ui::browser {

namespace {

using Listing = std::expected<std::vector<project::MediaItem>, std::string>;

// The ExifTool pool once its start has ended, or none when it is still starting after `wait`.
std::shared_ptr<ExifToolPool> pool_when_started(const ExifToolCell& cell, std::chrono::milliseconds wait) {
    // Blocks the calling thread, so it belongs in the background job. With a wait of 15 s and naps
    // of 50 ms it polls at most about 300 times; a cell that is no longer starting is returned
    // without any sleep.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (cell.starting()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            logging::get("reelwarden::app")->warn("exiftool not ready; loading without metadata");
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return cell.get();
}

// The listing job: never touches the controller.
Listing load_folder_items(const std::filesystem::path& folder, const std::shared_ptr<ExifToolCell>& exiftool,
                          const std::shared_ptr<sort_cache::SortCache>& sort_cache, std::chrono::milliseconds wait) {
    // The wait comes before the listing, so a slow ExifTool start delays the file names too, by up
    // to `wait`.
    const auto pool = exiftool ? pool_when_started(*exiftool, wait) : nullptr;
    auto items = project::list_folder(folder);
    // A failed listing goes back with its reason, while a missing pool or sort cache still counts
    // as success, with the items as listed.
    if (!items || !pool || !sort_cache) return items;
    // Holds `pool` by reference, so it must not be kept beyond this call.
    const project::TagReader read_tags = [&pool](std::span<const std::filesystem::path> files,
                                                 std::span<const std::string> tags) {
        return pool->read_tags(files, tags);
    };
    // A metadata failure is only logged: the folder still opens with its items.
    if (const auto loaded = project::load_folder(folder, *items, read_tags, *sort_cache); !loaded)
        logging::get("reelwarden::project")
            ->warn("metadata unavailable for {}: {}", text::to_display(folder.native()), describe(loaded.error()));
    return items;
}

}  // namespace

void SheetsController::open_folder(const std::filesystem::path& folder, bool background) {
    // A folder has at most one tab: opening it again only brings that tab forward, or changes
    // nothing when `background` is set.
    for (const auto& sheet : sheets_) {
        if (!paths_equal(sheet.folder, folder)) continue;
        if (!background) activate_view(sheet.id);
        return;
    }
    ContactSheet sheet;
    sheet.folder = folder;
    sheet.id = next_sheet_id_++;
    std::vector<std::uint8_t> colors;
    // Collected before the new sheet joins `sheets_`, so its own default colour is not counted.
    for (const auto& open : sheets_) colors.push_back(open.tab_color);
    sheet.tab_color = reelwarden::browser::least_used_tab_color(colors);
    // Copied now because the sheet is moved away on the next line.
    const std::uint32_t id = sheet.id;
    sheets_.push_back(std::move(sheet));
    rebuild_tabs();
    // With no active view, even a background open activates its tab.
    if (!background || !active_) activate_view(id);
    // The job gets its own copies and the completion only the id, since `sheets_` may grow or
    // shrink before the listing ends.
    bg::spawn(
        ui_.shared_from_this(),
        [folder, exiftool = ui_.exiftool(), sort = ui_.caches().sort, wait = ui_.exiftool_wait()] {
            return load_folder_items(folder, exiftool, sort, wait);
        },
        [id](BrowserController& app, bg::Outcome<Listing> outcome) {
            // A job that threw ends the loading with its reason, never "Loading…" for good.
            app.contact_sheets().on_folder_listed(
                id, outcome ? std::move(*outcome) : Listing(std::unexpected(outcome.error().reason)));
        });
}

void SheetsController::on_folder_listed(std::uint32_t id, Listing result) {
    ContactSheet* sheet = sheet_by_id(id);
    if (!sheet) return;  // its tab was closed meanwhile
    sheet->loading = false;
    if (!result) {
        logging::get("reelwarden::app")
            ->error("cannot open {}: {}", text::to_display(sheet->folder.native()), result.error());
        sheet->error = result.error();
    } else {
        sheet->items = std::move(*result);
        // Done for inactive sheets too, so their items are in order before the tab is selected;
        // only the active one refreshes the grid below.
        reelwarden::browser::filter_and_sort(*sheet);
    }
    if (active_ == id) apply_filter();
}

void SheetsController::show_open_folder_dialog() {
    if (!ui_.main_window()) return;
    show_file_dialog(open_folder_dialog(*ui_.main_window()),
                     [weak = ui_.weak_from_this()](std::optional<std::filesystem::path> folder) {
                         // The dialog's answer can arrive after the controller is gone, hence the
                         // weak pointer; no folder means nothing opens.
                         if (const auto app = weak.lock(); app && folder)
                             app->contact_sheets().open_folder(*folder, false);
                     });
}

}  // namespace reelwarden::ui::browser
