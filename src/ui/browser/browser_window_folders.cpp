// Opening a folder as a contact sheet: the tab at once, the items from a background listing, their metadata
// from a second job after them (one folder at a time, the largest first).
#include <QQuickWindow>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "base/escaped_name.h"
#include "base/logging.h"
#include "base/path_text.h"
#include "project/listing.h"
#include "project/load_folder.h"
#include "ui/bg.h"
#include "ui/browser/browser_controller.h"
#include "ui/browser/listing_ahead.h"
#include "ui/shell/file_dialogs.h"

namespace reelwarden::ui::browser {

namespace {

// How often the metadata job looks again whether ExifTool has started.
constexpr std::chrono::milliseconds exiftool_ready_poll{50};

using Clock = std::chrono::steady_clock;

// The ExifTool pool once its start has ended, or none when it is still starting at `deadline`.
std::shared_ptr<exiftool::ExifToolPool> pool_when_started(const exiftool::ExifToolCell& cell,
                                                          Clock::time_point deadline) {
    while (cell.starting()) {
        if (Clock::now() >= deadline) {
            base::logging::get("reelwarden::app")->warn("exiftool not ready; loading without metadata");
            return nullptr;
        }
        std::this_thread::sleep_for(exiftool_ready_poll);
    }
    return cell.get();
}

// The metadata job: the listed items as the metadata load fills them, in the same order.
std::vector<project::MediaItem> load_folder_metadata(const std::filesystem::path& folder,
                                                     std::vector<project::MediaItem> items,
                                                     const std::shared_ptr<exiftool::ExifToolCell>& exiftool,
                                                     const std::shared_ptr<thumbs::sort_cache::SortCache>& sort_cache,
                                                     Clock::time_point deadline, project::LoadedItems loaded_items) {
    const auto pool = exiftool ? pool_when_started(*exiftool, deadline) : nullptr;
    if (!pool || !sort_cache) return items;
    const project::TagReader read_tags = [&pool](std::span<const std::filesystem::path> files,
                                                 std::span<const std::string> tags) {
        return pool->read_tags(files, tags);
    };
    if (const auto loaded = project::load_folder(folder, items, read_tags, *sort_cache, loaded_items); !loaded)
        base::logging::get("reelwarden::project")
            ->warn("metadata unavailable for {}: {}", base::escaped_path(folder), exiftool::describe(loaded.error()));
    return items;
}

}  // namespace

void BrowserWindowController::open_folder(const std::filesystem::path& folder, bool background, OpenSheet open) {
    for (const auto& sheet : sheets_) {
        if (!base::paths_equal(sheet.folder, folder)) continue;
        const std::uint32_t id = sheet.id;
        if (!background) activate_view(id);
        if (open == OpenSheet::ListAgain) list_again(id);
        return;
    }
    browser_window::ContactSheet sheet;
    sheet.folder = folder;
    sheet.id = next_sheet_id_++;
    std::vector<std::uint8_t> colors;
    for (const auto& open : sheets_) colors.push_back(open.tab_color);
    sheet.tab_color = reelwarden::browser_window::least_used_tab_color(colors);
    const std::uint32_t id = sheet.id;
    sheets_.push_back(std::move(sheet));
    rebuild_tabs();
    if (!background || !active_) activate_view(id);
    // The wait for a starting ExifTool counts from the opening, however long the read waits its turn.
    const Clock::time_point deadline = Clock::now() + ui_.exiftool_wait();
    std::shared_ptr<ListingAhead> ahead = ui_.take_listing_ahead(folder);
    being_listed_.insert(id);
    if (ahead && ahead->ready()) return on_listed_ahead(id, ahead->take(), deadline);
    auto listing = [folder, ahead, sort = ui_.caches().sort, metadata = metadata_to_come(ui_.exiftool())] {
        return ahead ? ahead->take() : list_folder_items(folder, sort, metadata);
    };
    bg::spawn(ui_.shared_from_this(), std::move(listing),
              [id, deadline](BrowserController& app, bg::Outcome<Listing> outcome) {
                  // A job that threw ends the loading with its reason, never "Loading…" for good.
                  app.browser_window().on_folder_listed(
                      id, outcome ? std::move(*outcome) : Listing(std::unexpected(outcome.error().reason)), deadline);
              });
}

void BrowserWindowController::list_again_where_open(const std::filesystem::path& folder) {
    for (const auto& sheet : sheets_)
        if (base::paths_equal(sheet.folder, folder)) return list_again(sheet.id);
}

void BrowserWindowController::list_again(std::uint32_t id) {
    const browser_window::ContactSheet* sheet = sheet_by_id(id);
    if (!sheet) return;
    // A listing under way may have read the folder before the ingest wrote to it: the next starts after it.
    if (!being_listed_.insert(id).second) {
        to_list_again_.insert(id);
        return;
    }
    const Clock::time_point deadline = Clock::now() + ui_.exiftool_wait();
    bg::spawn(
        ui_.shared_from_this(),
        // The items the sheet has keep what they show: only the added ones are read, after the listing.
        [folder = sheet->folder] { return project::list_folder(folder); },
        [id, deadline](BrowserController& app, bg::Outcome<Listing> outcome) {
            app.browser_window().on_listed_again(
                id, outcome ? std::move(*outcome) : Listing(std::unexpected(outcome.error().reason)), deadline);
        });
}

void BrowserWindowController::listing_ended(std::uint32_t id) {
    being_listed_.erase(id);
    if (to_list_again_.erase(id)) list_again(id);
}

void BrowserWindowController::on_listed_again(std::uint32_t id, Listing result,
                                              std::chrono::steady_clock::time_point deadline) {
    listing_ended(id);
    browser_window::ContactSheet* sheet = sheet_by_id(id);
    if (!sheet) return;  // its tab was closed meanwhile
    if (!result) {
        // The sheet keeps what it shows; the folder may be back by the next ingest.
        base::logging::get("reelwarden::app")
            ->warn("cannot list {} again: {}", base::escaped_path(sheet->folder), result.error());
        return;
    }
    if (const std::set<std::size_t> gone = rules::unlisted_items(*sheet, *result); !gone.empty()) {
        ui_.sidecar_editor().forget_items(id, gone);
        if (ui_.loupe().loupe_item() && ui_.loupe().loupe_item()->sheet == id) ui_.loupe().leave_view(true);
        const auto removal = rules::remove_items(*sheet, gone);
        stop_cell_playback();
        drop_sheet_images(id, removal.new_index);
        ui_.sidecar_editor().items_moved(id, removal.new_index);
    }
    std::vector<project::MediaItem> added = rules::add_newly_listed(*sheet, *result);
    if (!added.empty() && metadata_to_come(ui_.exiftool())) {
        sheet->loading = true;
        metadata_queue_.push_back({id, sheet->folder, std::move(added), deadline, project::LoadedItems::AddedOnes});
    }
    if (active_ == id) apply_filter();
    if (const auto& loupe = ui_.loupe().loupe_item(); loupe && loupe->sheet == id) selection_changed(loupe->order);
    start_next_metadata_load();
}

bool BrowserWindowController::take_listing(std::uint32_t id, Listing result,
                                           std::chrono::steady_clock::time_point deadline) {
    listing_ended(id);
    browser_window::ContactSheet* sheet = sheet_by_id(id);
    if (!sheet) return false;  // its tab was closed meanwhile
    if (!result) {
        sheet->loading = false;
        base::logging::get("reelwarden::app")
            ->error("cannot open {}: {}", base::escaped_path(sheet->folder), result.error());
        sheet->error = result.error();
    } else {
        sheet->items = std::move(*result);
        reelwarden::browser_window::filter_and_sort(*sheet);
        // The sheet shows its items at once, their thumbnails made from the files; it stays loading
        // until their metadata has come.
        if (sheet->items.empty() || !metadata_to_come(ui_.exiftool()))
            sheet->loading = false;
        else
            metadata_queue_.push_back({id, sheet->folder, sheet->items, deadline});
    }
    return true;
}

void BrowserWindowController::on_folder_listed(std::uint32_t id, Listing result,
                                               std::chrono::steady_clock::time_point deadline) {
    if (!take_listing(id, std::move(result), deadline)) return;
    if (active_ == id) apply_filter();
    start_next_metadata_load();
}

// Listed while the window was built: the sheet takes its items and asks its first screen's pictures before the
// window shows, and fills the grid's rows once the first frame is up, so that the window itself (the first
// frame) does not wait for the cells to be made.
void BrowserWindowController::on_listed_ahead(std::uint32_t id, Listing result,
                                              std::chrono::steady_clock::time_point deadline) {
    QQuickWindow* const window = ui_.window();
    if (!window || window->isExposed()) return on_folder_listed(id, std::move(result), deadline);
    if (!take_listing(id, std::move(result), deadline)) return;
    if (active_ == id) request_visible_thumbnails(shown_rows());
    QObject::connect(
        window, &QQuickWindow::frameSwapped, ui_.context().get(),
        [this, id] {
            if (active_ == id) apply_filter();
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    start_next_metadata_load();
}

void BrowserWindowController::start_next_metadata_load() {
    if (metadata_loading_) return;
    std::erase_if(metadata_queue_, [this](const QueuedMetadata& queued) { return !sheet_by_id(queued.sheet); });
    if (metadata_queue_.empty()) return;
    // The largest folder first: each read keeps every ExifTool worker busy, so the folders' reads go one
    // after another, and the longest starts first.
    const auto largest = std::ranges::max_element(metadata_queue_, {}, [](const QueuedMetadata& queued) {
        return queued.listed.size();
    });  // the first of the largest: of equals, the one opened first
    QueuedMetadata next = std::move(*largest);
    metadata_queue_.erase(largest);
    metadata_loading_ = true;
    const std::uint32_t id = next.sheet;
    bg::spawn(
        ui_.shared_from_this(),
        [next = std::move(next), exiftool = ui_.exiftool(), sort = ui_.caches().sort]() mutable {
            auto loaded = load_folder_metadata(next.folder, next.listed, exiftool, sort, next.exiftool_deadline,
                                               next.items);
            return std::pair{std::move(next.listed), std::move(loaded)};
        },
        [id](BrowserController& app, bg::Outcome<LoadedMetadata> outcome) {
            app.browser_window().on_metadata_loaded(id, outcome ? std::move(*outcome) : LoadedMetadata{});
        });
}

void BrowserWindowController::on_metadata_loaded(std::uint32_t id, LoadedMetadata&& loaded) {
    metadata_loading_ = false;
    auto waiting = waiting_rotations_.extract(id);
    if (browser_window::ContactSheet* sheet = sheet_by_id(id)) {
        sheet->loading = false;
        auto& [listed, filled] = loaded;
        // Items are matched by their file: some may have been deleted meanwhile; a folder listed again reads
        // only the items it added.
        std::map<std::filesystem::path, std::size_t> listed_at;
        for (std::size_t i = 0; i < listed.size() && i < filled.size(); ++i)
            if (!listed[i].files.empty()) listed_at.emplace(listed[i].files.front(), i);
        for (project::MediaItem& item : sheet->items) {
            const auto found = item.files.empty() ? listed_at.end() : listed_at.find(item.files.front());
            if (found != listed_at.end())
                item = project::with_loaded_metadata(item, listed[found->second], std::move(filled[found->second]));
        }
        if (waiting) take_waiting_rotations(*sheet, waiting.mapped());
        // A thumbnail made from the file before keeps its place unless the metadata turns the item otherwise
        // (a sidecar's rotation).
        ui_.images().thumbs.erase_if([&](const auto& entry) {
            const auto& [key, thumbnail] = entry;
            return key.first == id &&
                   (key.second >= sheet->items.size() || sheet->items[key.second].orientation != thumbnail.orientation);
        });
        reelwarden::browser_window::filter_and_sort(*sheet);
        if (active_ == id) apply_filter();
        if (const auto& loupe = ui_.loupe().loupe_item(); loupe && loupe->sheet == id) selection_changed(loupe->order);
    }
    start_next_metadata_load();
}

void BrowserWindowController::show_open_folder_dialog() {
    if (!ui_.window()) return;
    shell::show_file_dialog(shell::open_folder_dialog(*ui_.window()),
                            [weak = ui_.weak_from_this()](std::optional<std::filesystem::path> folder) {
                                if (const auto app = weak.lock(); app && folder)
                                    app->browser_window().open_folder(*folder, false);
                            });
}

}  // namespace reelwarden::ui::browser
