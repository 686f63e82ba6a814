#pragma once
// The main window's contact sheets: the open folders as tabs, each sheet's filter and sort, the grid's
// cells with their thumbnails, waveforms and inline playback, selection, ratings, labels and rotation,
// deleting, the favourite folders, the session and the status row.
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "browser_window/cell_text.h"
#include "browser_window/contact_sheet.h"
#include "browser_window/item_removal.h"
#include "browser_window/visible_rows.h"
#include "project/load_folder.h"
#include "thumbs/thumb_worker.h"
#include "ui/cell_data.h"
#include "ui/browser/cell_playback.h"
#include "ui/decoded_images.h"
#include "xmp/writer.h"

namespace reelwarden::ui::browser {

namespace rules = reelwarden::browser_window;
using rules::ContactSheet;
using rules::LineTemplates;
using rules::VisibleRows;

class BrowserController;

// How a sidecar write ended, on the UI thread: none, or the "Couldn't save metadata to …" text.
using WriteCompletion = std::function<void(const std::optional<std::string>& failure)>;

class BrowserWindowController {
public:
    explicit BrowserWindowController(BrowserController& ui);
    // The main window's requests, the status row's and the thumbnail size's timers.
    void install_handlers(const std::shared_ptr<BrowserController>& controller);

    // Folders and tabs. A folder already open only comes forward, unless `open` asks for it to be listed
    // again (what it holds may have changed, a card's folders opened once more): its sheet then takes what
    // came and keeps the user's place, selection and edits.
    enum class OpenSheet { AsIs, ListAgain };
    void open_folder(const std::filesystem::path& folder, bool background, OpenSheet open = OpenSheet::AsIs);
    // A sheet open on `folder` lists it again as ListAgain does (an ingest has added to it), staying where it
    // is among the tabs; none opens.
    void list_again_where_open(const std::filesystem::path& folder);
    // The folder of "--open", by its absolute path; a folder that does not exist is said, not opened.
    void open_folder_from_command_line(const std::filesystem::path& folder);
    void show_open_folder_dialog();
    void rebuild_tabs();
    void activate_view(std::optional<std::uint32_t> target);
    void close_tab(int index);
    void select_tab(int index);
    void reveal_tab(int index);

    // Filter, sort and the grid.
    void reset_model();
    void apply_filter();
    void sync_filter_bar();
    void toggle_filter_choice(bool rating, int index);
    void reset_filter_choices(bool rating);
    void set_columns(int count);
    CellData cell_data(const ContactSheet& sheet, std::size_t position, const LineTemplates& templates) const;
    // An item's picture, waveform, marks and badges, without its text lines and position.
    CellData item_cell(const ContactSheet& sheet, std::size_t index) const;
    LineTemplates cell_line_templates() const;
    void refresh_rows(std::size_t position);

    // Thumbnails and waveforms.
    void request_visible_thumbnails(VisibleRows rows);
    void on_thumb_result(thumbs::ThumbResult result);
    bool result_matches_item(std::uint32_t sheet, std::uint64_t item, const std::filesystem::path& path,
                             std::uint8_t orientation) const;

    // Selection and the status row.
    void click_select(int position, bool range, bool toggle);
    void set_all_selected(bool value);
    bool clear_selection();
    void move_cursor(long delta, bool extend);
    void selection_summary();
    void show_status_note(const std::string& note);
    void clear_status_note();
    void toggle_item_selected(std::size_t item);

    // Ratings, labels and rotation.
    void set_rating(std::vector<std::size_t> targets, int stars);
    void set_colour_label(std::vector<std::size_t> targets, std::uint8_t label);
    void rate_cell(int position, int stars);
    void cycle_cell_label(int position);
    void rotate(int direction);
    std::vector<std::size_t> targets_for_row(std::size_t position) const;
    // False when the writer has ended. A failure shows in the status row; `written`, when given, runs on
    // the UI thread after it.
    bool queue_sidecar_writes(const std::filesystem::path& sidecar, std::vector<exiftool::TagWrite> writes,
                              WriteCompletion written);
    // After a failed write of the sidecar its items show again what their files hold, read in the
    // background, and the status row the failure.
    void show_what_files_hold(const std::filesystem::path& sidecar, const std::string& failure);
    void show_held_marks(const std::filesystem::path& sidecar, const project::ItemMarks& held);

    // The contact sheet's keys; true when the key was used.
    bool on_key(const QString& key, bool control, bool shift);

    // Deleting the selected items with their sidecars: to the bin at once, or permanently once confirmed.
    void delete_selected();
    void delete_files(std::uint32_t sheet, const std::set<std::size_t>& chosen, bool to_bin);
    void on_files_deleted(std::uint32_t sheet, std::vector<project::MediaItem> removed, bool to_bin,
                          const std::vector<std::pair<std::filesystem::path, std::string>>& failures);
    void update_delete_label();  // "Move to Trash" or "Delete…", by the preference

    // The session in the settings, the settings file, and the thumbnail size saved once it rests.
    bool sync_session();
    void save_session_and_settings();
    void restore_session();
    void on_thumb_size();

    // The side bar's favourite folders; a row is one of `favorite_rows`.
    void refresh_favorites();
    void add_favorite();
    void remove_favorite(int row);
    void open_favorite(int row);
    const std::vector<std::filesystem::path>& favorite_rows() const { return favorite_rows_; }

    // The clips of the active sheet written as a metadata CSV for the editing application.
    void export_resolve_metadata();

    // Inline playback in the cells.
    void start_cell_playback(CellPlayback::ThreadStarter start_thread);
    void stop_cell_playback();

    const std::vector<ContactSheet>& sheets() const { return sheets_; }
    std::optional<std::uint32_t> active() const { return active_; }
    ContactSheet* active_sheet();
    const ContactSheet* active_sheet() const;
    ContactSheet* sheet_by_id(std::uint32_t id);
    const ContactSheet* sheet_by_id(std::uint32_t id) const;
    VisibleRows shown_rows() const;
    const std::set<ItemKey>& waveform_pending() const { return waveform_pending_; }
    std::size_t columns() const { return columns_; }
    std::uint64_t thumb_generation() const { return thumb_generation_; }
    const std::set<ItemKey>& pictures_in_work() const { return pictures_in_work_; }
    // A folder's items, listed (the grid shows them), then their metadata: the items as listed and as
    // loaded from them, in the same order.
    void on_folder_listed(std::uint32_t id, std::expected<std::vector<project::MediaItem>, std::string> result,
                          std::chrono::steady_clock::time_point exiftool_deadline);
    void on_listed_again(std::uint32_t id, std::expected<std::vector<project::MediaItem>, std::string> result,
                         std::chrono::steady_clock::time_point exiftool_deadline);
    using LoadedMetadata = std::pair<std::vector<project::MediaItem>, std::vector<project::MediaItem>>;
    void on_metadata_loaded(std::uint32_t id, LoadedMetadata&& loaded);
    void finish_selection_change(const std::vector<bool>& before);
    void after_marks_changed(const std::vector<std::size_t>& targets, bool rebuild);

private:
    void selection_changed(const std::vector<std::size_t>& changed);
    void queue_sidecar_write(const std::filesystem::path& sidecar, std::string tag, std::string value);
    std::optional<CellPlayItem> cell_play_item(int cell) const;
    void drop_sheet_images(std::uint32_t sheet, const reelwarden::browser_window::NewIndices& new_index);
    void start_next_metadata_load();
    // Lists the open sheet's folder again, once the listing under way (if any) has ended.
    void list_again(std::uint32_t id);
    void listing_ended(std::uint32_t id);
    // A listing's items taken into its sheet; false when its tab was closed meanwhile.
    bool take_listing(std::uint32_t id, std::expected<std::vector<project::MediaItem>, std::string> result,
                      std::chrono::steady_clock::time_point exiftool_deadline);
    void on_listed_ahead(std::uint32_t id, std::expected<std::vector<project::MediaItem>, std::string> result,
                         std::chrono::steady_clock::time_point exiftool_deadline);
    bool thumbnail_matches_item(const thumbs::ThumbResult& result) const;
    // The items whose pictures the grid's rows and the loupe strip want, the strip's first.
    std::vector<ItemKey> wanted_thumbnail_keys(VisibleRows rows) const;
    void send_thumb_job(const ContactSheet& sheet, std::size_t index, std::uint64_t generation);
    void ask_again_when_shown(const ItemKey& key);
    // Turns the items and queues their sidecars' new orientation.
    void turn_items(ContactSheet& sheet, const std::vector<std::size_t>& targets, bool clockwise);
    void take_waiting_rotations(ContactSheet& sheet,
                                const std::vector<std::pair<std::filesystem::path, bool>>& waiting);

    // A listed folder whose metadata read waits its turn.
    struct QueuedMetadata {
        std::uint32_t sheet = 0;
        std::filesystem::path folder;
        std::vector<project::MediaItem> listed;
        std::chrono::steady_clock::time_point exiftool_deadline;
        // A folder listed again reads only the items it added, their entries joining its sort cache's others.
        project::LoadedItems items = project::LoadedItems::WholeFolder;
    };

    BrowserController& ui_;
    QTimer* status_timer_ = nullptr;  // children of the controller's context
    QTimer* thumb_size_timer_ = nullptr;
    CellPlayback* cell_player_ = nullptr;
    std::vector<ContactSheet> sheets_;
    std::optional<std::uint32_t> active_;
    std::optional<std::string> status_note_;
    std::size_t columns_ = 1;
    std::vector<std::filesystem::path> favorite_rows_;
    std::map<ItemKey, std::shared_ptr<const std::vector<float>>> peaks_;
    std::set<ItemKey> waveform_pending_;
    std::set<ItemKey> waveform_missing_;
    std::uint64_t thumb_generation_ = 0;  // of the last request
    std::set<ItemKey> pictures_in_work_;  // sent in that generation, not answered yet
    // Rotations asked for while a sheet's metadata loads, by sheet: each item's main file and whether it
    // turns clockwise, taken in order once the orientations are known.
    std::map<std::uint32_t, std::vector<std::pair<std::filesystem::path, bool>>> waiting_rotations_;
    std::uint32_t next_sheet_id_ = 1;
    std::vector<QueuedMetadata> metadata_queue_;
    std::set<std::uint32_t> being_listed_;   // sheets whose listing has not come back
    std::set<std::uint32_t> to_list_again_;  // of those, the ones an ingest added to meanwhile
    bool metadata_loading_ = false;          // one folder's metadata read at a time
};

}  // namespace reelwarden::ui::browser
