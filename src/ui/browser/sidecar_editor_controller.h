#pragma once
// The loupe's sidecar editor: the shown item's sidecar read, its rows, the edits, keywords with their
// suggestions, Copy, Paste and Revert, the saves (also to every selected item) and the side tab.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "exiftool/exiftool.h"
#include "ui/bg.h"
#include "ui/browser/browser_window_controller.h"
#include "ui/loupe/loupe_choices.h"
#include "ui/loupe/loupe_window_state.h"
#include "xmp/field_groups.h"
#include "xmp/keywords.h"

namespace reelwarden::ui::browser {

class BrowserController;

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

// The read of the shown item's sidecar under way in the background.
struct SidecarReading {
    std::uint32_t sheet = 0;
    std::uint64_t item = 0;  // in the sheet's items
    std::uint64_t id = 0;    // this read's, so that an earlier one's answer is dropped
};

// What the read of a sidecar found: its fields, and whether it can be written.
struct SidecarRead {
    xmp::FieldMap values;
    bool read_only = true;  // it cannot be written, or could not be read
};

// One other selected item a save to all selected reaches.
struct SidecarTarget {
    std::filesystem::path folder;
    std::filesystem::path xmp;
};

// A row is an index into `field_row_keys`: a header (no key) or a field.
class SidecarEditorController {
public:
    explicit SidecarEditorController(BrowserController& ui) : ui_(ui) {}
    // The rows, keywords, Copy, Paste, Revert, the saves and the side tab.
    void install_handlers(const std::shared_ptr<BrowserController>& controller);

    void load_sidecar_editor();
    // The read of the sidecar `id` ended: the editor shows its fields, unless another item, or none, is shown
    // since.
    void on_sidecar_read(std::uint64_t id, SidecarRead read);
    bool reading_sidecar() const { return reading_.has_value(); }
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
    void on_side_tab(std::optional<loupe::SideTab> tab);
    void keyword_suggestions(const std::string& typed);
    void start_folder_keyword_read();
    std::vector<SidecarTarget> other_selected_sidecars() const;
    const std::optional<EditorState>& editor() const { return edit_; }
    // Items of `sheet` are about to be deleted: unsaved edits of one of them are dropped, not written
    // into a sidecar about to go.
    void forget_items(std::uint32_t sheet, const std::set<std::size_t>& chosen);
    // Items of `sheet` left it; `new_index` tells where each of the others went.
    void items_moved(std::uint32_t sheet, const reelwarden::browser_window::NewIndices& new_index);
    const std::set<std::string>& open_groups() const { return open_groups_; }
    // A save of `changed` into the shown sidecar failed: those fields count as unsaved again, against the
    // values they had before (`before`; a field without one was empty), unless saved again since.
    void edits_not_saved(const std::filesystem::path& sidecar, const xmp::FieldMap& changed,
                         const xmp::FieldMap& before);
    void apply_saved_fields(std::uint32_t sheet, const std::vector<std::filesystem::path>& sidecars,
                            const xmp::FieldMap& changed);
    void bg_done_folder_keywords(std::uint32_t sheet,
                                 bg::Outcome<std::expected<std::vector<std::string>, exiftool::ExifToolError>> result);

private:
    // The editor's FieldRow is the window's SidecarFieldRow: title = section, subtitle = note, count =
    // field_count, chips = keywords, recent = recent_values, kind = lines, boolean = is_boolean,
    // keywords = is_keywords, joins_previous = hidden.
    loupe::SidecarFieldRow field_row(const xmp::MetadataField& field, const xmp::FieldMap& values) const;
    void edit_keywords(int row, const std::function<void(std::vector<std::string>&)>& change);
    // Saves the changed fields; `written` learns, on the UI thread, how the sidecar write ended. None
    // without an editor state; false when nothing was queued (no change, read-only, writer gone).
    std::optional<bool> commit_edits(WriteCompletion written);
    loupe::LoupeWindowState& window() const;
    void start_sidecar_read(const browser_window::ContactSheet& sheet, std::size_t index);

    BrowserController& ui_;
    std::optional<EditorState> edit_;
    std::optional<SidecarReading> reading_;
    std::uint64_t last_read_ = 0;
    std::set<std::string> open_groups_{"production", "content"};
    std::optional<xmp::FieldMap> metadata_clipboard_;
    std::vector<std::string> keyword_suggestions_;                                       // the raw texts last shown
    std::optional<std::pair<std::uint32_t, std::vector<std::string>>> folder_keywords_;  // (sheet, keywords)
};

}  // namespace reelwarden::ui::browser
