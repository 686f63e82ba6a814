#pragma once
// The browser controller: the open folders as tabs of the main window, each sheet's filter and sort,
// the cells with their thumbnails and waveforms, selection, ratings, labels and rotation, the status
// row. Lives on the UI thread; window callbacks, timers and result pumps hold weak references to it.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

#include <array>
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
#include <tuple>
#include <utility>
#include <vector>

#include "browser/cell_text.h"
#include "browser/contact_sheet.h"
#include "browser/item_removal.h"
#include "browser/visible_rows.h"
#include "color/manager.h"
#include "exiftool/exiftool.h"
#include "media/braw.h"
#include "settings/settings.h"
#include "thumbs/caches.h"
#include "thumbs/preview_worker.h"
#include "thumbs/thumb_worker.h"
#include "ui/bg.h"
#include "ui/browser/controller/browser_dialogs.h"
#include "ui/browser/cell_data.h"
#include "ui/browser/cell_playback.h"
#include "ui/loupe/loupe_audio_view.h"
#include "ui/loupe/loupe_player.h"
#include "ui/loupe/loupe_window_state.h"
#include "ui/loupe/loupe_zoom.h"
#include "ui/window_host.h"
#include "xmp/field_groups.h"
#include "xmp/keywords.h"
#include "xmp/writer.h"

namespace reelwarden::ui {
class BrowserState;
class CellPlaybackState;
class MainWindowState;
class WindowGlobals;
}  // namespace reelwarden::ui

namespace reelwarden::ui::browser {

namespace rules = reelwarden::browser;
using rules::ContactSheet;
using rules::LineTemplates;
using rules::VisibleRows;

// What start-up hands the controller.
struct AppInputs {
    WindowGlobals& globals;                 // the main window's states
    QPointer<QQuickWindow> main_window;     // parent of the folder dialog; may be empty in tests
    std::shared_ptr<Settings> settings;
    std::optional<std::filesystem::path> settings_path;
    std::shared_ptr<ExifToolCell> exiftool;
    Caches caches;
    // How long a folder's listing waits for a starting ExifTool before it goes on without metadata.
    std::chrono::milliseconds exiftool_wait = std::chrono::seconds(15);
    // Where a Blackmagic RAW clip's camera settings are read from: the vendor's library.
    media::braw_sdk::FactoryEntry braw_sdk = media::braw_sdk::create_factory;
    // Empty ones are the desktop's, over `main_window`.
    BrowserDialogs dialogs = {};
};

// (sheet id, item index)
using ItemKey = std::pair<std::uint32_t, std::uint64_t>;

// The loupe while it is open: the sheet it shows, the order it walks through, where it stands.
struct LoupeState {
    std::vector<std::size_t> order;  // item indices
    std::size_t position = 0;        // into order
    std::uint32_t sheet = 0;
    std::size_t strip_first = 0;     // the strip positions last reported shown
    std::size_t strip_last = 0;
    std::size_t strip_offset = 0;    // the position of the strip's first row
};

struct ThumbEntry {
    QImage image;
    std::uint64_t stamp = 0;
};

// (item index, sheet id, orientation): a rotated item needs a new preview.
using PreviewKey = std::tuple<std::uint64_t, std::uint32_t, std::uint8_t>;

// A decoded loupe preview with its histogram outlines (luminance, red, green, blue).
struct PreviewEntry {
    QImage image;
    std::array<QString, 4> histograms;
    std::uint64_t stamp = 0;
};

// The sidecar editor's state for the item the loupe shows: its values as read (or last saved) and as
// edited. The rows of the editor's list are the groups' headers, each followed by its fields.
struct EditorState {
    std::filesystem::path xmp;  // the item's sidecar
    std::vector<xmp::FieldGroup> groups;
    std::uint64_t item = 0;  // in the sheet's items
    xmp::FieldMap baseline;
    xmp::FieldMap values;  // an absent key is the empty text
    std::uint32_t sheet = 0;
    bool read_only = false;  // the sidecar cannot be written, or could not be read
};

// How a sidecar write ended, on the UI thread: none, or the "Couldn't save metadata to …" text.
using WriteCompletion = std::function<void(const std::optional<std::string>& failure)>;

// One other selected item a save to all selected reaches.
struct SidecarTarget {
    std::filesystem::path folder;
    std::filesystem::path xmp;
};

class App : public std::enable_shared_from_this<App> {
public:
    explicit App(AppInputs inputs);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Start-up's last step and the exit step.
    void after_start();
    void on_exit();

    // Folders and tabs.
    void open_folder(const std::filesystem::path& folder, bool background);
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

    // Ratings, labels and rotation.
    void set_rating(std::vector<std::size_t> targets, int stars);
    void set_colour_label(std::vector<std::size_t> targets, std::uint8_t label);
    void rate_cell(int position, int stars);
    void cycle_cell_label(int position);
    void rotate(int direction);
    std::vector<std::size_t> targets_for_row(std::size_t position) const;

    // The loupe: moving to a position of its order, and showing the item there.
    void open_in_loupe(int position);
    void show_item();
    void start_fitted();
    // Closes the loupe's item; `hide_loupe` also puts its window away.
    void leave_view(bool hide_loupe);
    std::optional<LoupeState>& loupe_item() { return loupe_item_; }
    LoupeWindowState& loupe_window() { return *loupe_; }
    // The loupe window: made hidden at start-up, its state the one its QML sees (`loupe_window`).
    WindowHost& loupe_host() { return *loupe_host_; }
    // Brings the loupe window up; its first showing takes the main window's full-screen state, later
    // ones keep the loupe's own.
    void show_loupe_window();
    void hide_loupe_window();
    const LoupePlayer& loupe_player() const { return *loupe_player_; }
    LoupeAudioView& loupe_audio() { return *loupe_audio_; }
    // The camera settings of a Blackmagic RAW clip of sheet `sheet`, read in the background.
    void bg_done_clip_info(std::uint32_t sheet, const std::filesystem::path& path,
                           bg::Outcome<std::expected<media::BrawClipInfo, media::VideoError>> result);
    const std::set<std::filesystem::path>& clip_info_pending() const { return clip_info_pending_; }

    // Opening the loupe, its previews and its strip. `open_loupe` takes a position of the active sheet's
    // visible list, a negative one the cursor's item.
    void open_loupe(int position);
    void on_preview_result(thumbs::PreviewResult result);
    void show_cached_preview(const PreviewEntry& entry);
    void set_loupe_histograms(const std::array<QString, 4>& outlines);  // luminance, red, green, blue
    std::vector<ItemKey> loupe_strip_keys() const;
    StripItem strip_cell(const ContactSheet& sheet, std::size_t position, std::size_t item) const;
    void refresh_strip();
    std::vector<std::pair<int, StripItem>> strip_changed_cells(const std::vector<std::size_t>& changed) const;
    void loupe_on_strip_scrolled(int first, int last);
    void rate_loupe_item(int position, int stars);
    void cycle_loupe_item_label(int position);

    // The contact sheet's keys and the loupe's; true when the key was used.
    bool on_key(const QString& key, bool control, bool shift);
    bool on_loupe_key(const QString& key, bool control, bool shift);
    void toggle_item_selected(std::size_t item);

    // Deleting the selected items with their sidecars: to the bin at once, or permanently once confirmed.
    void delete_selected();
    void delete_files(std::uint32_t sheet, const std::set<std::size_t>& chosen, bool to_bin);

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

    // Keeps the decoded thumbnails and previews within the image budget.
    void trim_image_memory();

    // The clips of the active sheet written as a metadata CSV for the editing application.
    void export_resolve_metadata();

    // Changed preferences carried into the caches, the budget, the colours, the delete label, the grid.
    void apply_preferences();
    void update_delete_label();  // "Move to Trash" or "Delete…", by the preference

    // The loupe's sidecar editor (app_editor*.cpp). A row is an index into `field_row_keys`: a header
    // (no key) or a field. The editor's FieldRow is the window's SidecarFieldRow: title = section,
    // subtitle = note, count = field_count, chips = keywords, recent = recent_values, kind = lines,
    // boolean = is_boolean, keywords = is_keywords, joins_previous = hidden.
    void load_sidecar_editor();
    void rebuild_field_rows();
    void update_unsaved_count();
    std::vector<std::optional<std::string>> field_row_keys() const;
    std::optional<xmp::MetadataField> field_definition(const std::string& key) const;
    std::string filter_field_input(int row, const std::string& text) const;
    void set_field_value(int row, const std::string& text, bool refresh_all);
    void add_keywords(int row, const std::string& text);
    bool keyword_text(int row, const std::string& text);  // true when the text was taken as keywords
    void pick_suggestion(int row, int index);
    void remove_keyword(int row, int index);
    void toggle_field_group(int row);
    void copy_fields();
    void paste_fields();
    void revert_fields();
    bool save_metadata_edits();  // false without an editor state
    void flush_metadata_edits();
    void save_to_all_selected();
    void on_side_tab(int tab);
    void keyword_suggestions(const std::string& typed);
    void start_folder_keyword_read();
    std::vector<SidecarTarget> other_selected_sidecars() const;
    const std::optional<EditorState>& editor() const { return edit_; }
    const std::set<std::string>& open_groups() const { return open_groups_; }

    // File › Quit: pending sidecar writes done, then the event loop ends.
    void quit();

    // State the tests and the callbacks read.
    const std::vector<ContactSheet>& sheets() const { return sheets_; }
    std::optional<std::uint32_t> active() const { return active_; }
    const std::map<ItemKey, ThumbEntry>& thumbs() const { return thumbs_; }
    const std::map<PreviewKey, PreviewEntry>& previews() const { return previews_; }
    const std::set<ItemKey>& waveform_pending() const { return waveform_pending_; }
    std::uint64_t image_budget() const { return image_budget_; }
    std::size_t columns() const { return columns_; }
    std::uint64_t thumb_generation() const { return thumb_generation_; }

private:
    friend void register_main_callbacks(const std::shared_ptr<App>& app);
    friend void start_result_pumps(const std::shared_ptr<App>& app);
    friend std::expected<std::shared_ptr<App>, std::string> app_build(AppInputs inputs);

    ContactSheet* active_sheet();
    const ContactSheet* active_sheet() const;
    ContactSheet* sheet_by_id(std::uint32_t id);
    const ContactSheet* sheet_by_id(std::uint32_t id) const;
    VisibleRows shown_rows() const;
    void on_folder_listed(std::uint32_t id, std::expected<std::vector<project::MediaItem>, std::string> result);
    void finish_selection_change(const std::vector<bool>& before);
    void selection_changed(const std::vector<std::size_t>& changed);
    void after_marks_changed(const std::vector<std::size_t>& targets, bool rebuild);
    void queue_sidecar_write(const std::filesystem::path& sidecar, std::string tag, std::string value);
    void stop_cell_playback();
    void start_cell_playback(CellPlayback::ThreadStarter start_thread);
    void start_loupe_player(LoupePlayer::ThreadStarter start_thread);
    std::vector<std::size_t> loupe_candidates() const;
    std::optional<ZoomTarget> zoom_target() const;
    void play_in_loupe(const project::MediaItem& item, ItemKey key);
    void read_clip_info(std::uint32_t sheet, const std::filesystem::path& path);
    std::optional<CellPlayItem> cell_play_item(int cell) const;
    void drop_sheet_images(std::uint32_t sheet, const reelwarden::browser::NewIndices& new_index);
    void on_files_deleted(std::uint32_t sheet, std::vector<project::MediaItem> removed, bool to_bin,
                          std::vector<std::pair<std::filesystem::path, std::string>> failures);

    // The sidecar editor's own (app_editor*.cpp).
    SidecarFieldRow field_row(const xmp::MetadataField& field, const xmp::FieldMap& values) const;
    void edit_keywords(int row, const std::function<void(std::vector<std::string>&)>& change);
    // Saves the changed fields; `written` learns, on the UI thread, how the sidecar write ended. None
    // without an editor state; false when nothing was queued (no change, read-only, writer gone).
    std::optional<bool> commit_edits(WriteCompletion written);
    void apply_saved_fields(std::uint32_t sheet, const std::vector<std::filesystem::path>& sidecars,
                            const xmp::FieldMap& changed);
    void bg_done_folder_keywords(std::uint32_t sheet,
                                 bg::Outcome<std::expected<std::vector<std::string>, ExifToolError>> result);
    // False when the writer has ended. A failure shows in the status row; `written`, when given, runs on
    // the UI thread after it.
    bool queue_sidecar_writes(const std::filesystem::path& sidecar, std::vector<TagWrite> writes,
                              WriteCompletion written);

    std::optional<EditorState> edit_;
    std::set<std::string> open_groups_{"production", "content"};
    std::optional<xmp::FieldMap> metadata_clipboard_;
    std::vector<std::string> keyword_suggestions_;  // the raw texts last shown
    std::optional<std::pair<std::uint32_t, std::vector<std::string>>> folder_keywords_;  // (sheet, keywords)

    WindowGlobals& globals_;
    BrowserState& browser_;
    MainWindowState& main_;
    QPointer<QQuickWindow> main_window_;
    std::shared_ptr<Settings> settings_;
    std::optional<std::filesystem::path> settings_path_;
    std::shared_ptr<ExifToolCell> exiftool_;
    Caches caches_;
    std::chrono::milliseconds exiftool_wait_;
    media::braw_sdk::FactoryEntry braw_sdk_;
    std::shared_ptr<color::ColorManager> colors_;
    std::uint64_t image_budget_ = 0;

    // The loupe window and its engine, which owns `loupe_`; goes after the context and its player.
    std::unique_ptr<WindowHost> loupe_host_;
    // Owns the pumps and timers; destroyed first, so nothing runs into a half-destroyed controller.
    std::unique_ptr<QObject> context_;
    QTimer* status_timer_ = nullptr;
    CellPlayback* cell_player_ = nullptr;  // children of the context
    LoupeWindowState* loupe_ = nullptr;
    LoupePlayer* loupe_player_ = nullptr;
    // They unhook themselves from the player and the loupe's state, so they go before the context.
    std::unique_ptr<LoupeAudioView> loupe_audio_;
    std::unique_ptr<LoupeZoom> loupe_zoom_;
    QTimer* thumb_size_timer_ = nullptr;
    BrowserDialogs dialogs_;
    std::optional<xmp::XmpWriter> xmp_writer_;
    std::optional<thumbs::PreviewWorker> preview_worker_;
    std::unique_ptr<thumbs::ThumbWorkers> thumb_workers_;

    std::vector<ContactSheet> sheets_;
    std::optional<std::uint32_t> active_;
    std::optional<std::string> status_note_;
    std::size_t columns_ = 1;
    std::map<ItemKey, ThumbEntry> thumbs_;
    std::map<PreviewKey, PreviewEntry> previews_;
    std::vector<std::filesystem::path> favorite_rows_;
    std::map<ItemKey, std::shared_ptr<const std::vector<float>>> peaks_;
    std::set<ItemKey> waveform_pending_;
    std::set<ItemKey> waveform_missing_;
    std::uint64_t thumb_tick_ = 0;
    std::uint64_t thumb_generation_ = 0;  // of the last request
    std::optional<LoupeState> loupe_item_;
    std::optional<ItemKey> loupe_clip_;  // the item whose clip the loupe player has open
    std::set<std::filesystem::path> clip_info_pending_;  // main files whose camera settings are being read
    std::uint32_t next_sheet_id_ = 1;
    bool started_ = false;
};

// The strip's card of a grid cell: its marks, picture and waveform, with the file's name and the item's
// place in the loupe list; the card's extra lines stay empty.
StripItem strip_card(const CellData& cell, QString file_name, int index);

// Builds the controller: the colour manager, the workers and their pumps, the loupe window (hidden),
// the windows' callbacks. Fails with the reason when the loupe window cannot be made.
std::expected<std::shared_ptr<App>, std::string> app_build(AppInputs inputs);

}  // namespace reelwarden::ui::browser
