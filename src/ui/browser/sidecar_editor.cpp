// The loupe's sidecar editor: the shown item's sidecar read (after the writer has caught up), its rows
// published, every edit stored and counted, Copy, Paste and Revert, and the save of the changed fields as
// one sidecar write with the recent values and the settings kept.
#include <fmt/format.h>

#include <algorithm>

#include "base/escaped_name.h"
#include "base/logging.h"
#include "browser_window/editor_rules.h"
#include "browser_window/item_slate.h"
#include "desktop/qt_text.h"
#include "ui/browser/browser_controller.h"
#include "xmp/field_changes.h"
#include "xmp/sidecar_fields.h"

namespace reelwarden::ui::browser {

namespace {

QStringList texts_of(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts) list.push_back(desktop::qt_text(text));
    return list;
}

// The value box's height in lines: one line, a box for multi-line texts, a taller one for the caption.
int field_lines(const xmp::MetadataField& field) {
    // The key is tested first, so the caption gets its four lines whatever its multiline flag
    // says.
    if (field.key == "description") return 4;
    return field.multiline ? 3 : 1;
}

// A header is recognised later by its non-empty section: toggle_field_group stops at the next one,
// and field_row leaves that text unset.
loupe::SidecarFieldRow header_row(const xmp::FieldGroup& group, bool open) {
    loupe::SidecarFieldRow row;
    row.section = desktop::qt_text(group.label);
    row.note = desktop::qt_text(group.hint);
    row.field_count = static_cast<int>(group.fields.size());
    row.expanded = open;
    return row;
}

}  // namespace

// Builds one field's row from the given values. Whether a row is hidden behind its pair partner or
// folded away with its group is not known here, so callers that need it set hidden and shown
// afterwards.
loupe::SidecarFieldRow SidecarEditorController::field_row(const xmp::MetadataField& field,
                                                          const xmp::FieldMap& values) const {
    loupe::SidecarFieldRow row;
    const auto found = values.find(std::string(field.key));
    // A key without an entry is shown as an empty field.
    const std::string value = found != values.end() ? found->second : std::string();
    const bool keywords = field.key == "keywords";
    // Recent values are offered for plain text fields only; keywords have their suggestions and a
    // yes/no field has nothing to pick.
    if (!keywords && !field.is_boolean) {
        const auto recent = ui_.settings().recent_values.find(std::string(field.key));
        if (recent != ui_.settings().recent_values.end()) row.recent_values = texts_of(recent->second);
    }
    if (keywords)
        for (const std::string& keyword : rules::keywords_of(value))
            row.keywords.push_back(desktop::qt_text(xmp::split_keyword_hierarchy(keyword)));
    row.label = desktop::qt_text(std::string(field.label));
    // A yes/no field shows its normal form, so a hand-made "true" ticks the box that counts it as True.
    const rules::ShownValue shown = rules::shown_value(field.is_boolean ? xmp::keyword_fields_text(field, value)
                                                                        : value);
    row.value = desktop::qt_text(shown.text);
    row.value_note = desktop::qt_text(shown.note);
    row.lines = field_lines(field);
    row.is_boolean = field.is_boolean;
    row.is_keywords = keywords;
    row.pairs_with_next = field.pair_with_next;
    row.shown = true;
    return row;
}

// Gives the key behind each row, in the order in which rebuild_field_rows publishes them: an empty
// entry for a group's header, then its fields. Two groups of 2 and 3 fields give 7 entries, with
// headers at 0 and 3. Both methods must keep the same order, or an edit would land in another
// field.
std::vector<std::optional<std::string>> SidecarEditorController::field_row_keys() const {
    // Without an editor the photo layout stands in, so a row may still have a key; the callers
    // test edit_ before they store anything.
    const auto groups = edit_ ? edit_->groups : xmp::metadata_fields_for_kind(base::MediaType::Photo);
    std::vector<std::optional<std::string>> keys;
    for (const xmp::FieldGroup& group : groups) {
        keys.emplace_back();
        for (const xmp::MetadataField& field : group.fields) keys.emplace_back(std::string(field.key));
    }
    return keys;
}

std::optional<xmp::MetadataField> SidecarEditorController::field_definition(const std::string& key) const {
    if (!edit_) return std::nullopt;
    // The shown item's own groups come first, so their definition of a key wins over the general
    // lookup.
    for (const xmp::FieldGroup& group : edit_->groups)
        for (const xmp::MetadataField& field : group.fields)
            if (field.key == key) return field;
    return xmp::metadata_field_by_key(key);
}

namespace {

// The field key of a row; none for a header and for an index outside the list.
std::optional<std::string> row_key(const std::vector<std::optional<std::string>>& keys, int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= keys.size()) return std::nullopt;
    return keys[row];
}

}  // namespace

// Brings the editor to the item the loupe shows, if the Metadata tab is open. It may be called
// repeatedly: an item already loaded keeps its edits, and a read under way is left to finish.
void SidecarEditorController::load_sidecar_editor() {
    const std::optional<loupe::LoupeState>& loupe = ui_.loupe().loupe_item();
    if (!loupe || loupe->position >= loupe->order.size()) return;
    const std::size_t index = loupe->order[loupe->position];
    const std::uint32_t sheet_id = loupe->sheet;
    if (loupe::side_tab_indices.at(window().side_tab()) != loupe::SideTab::Metadata) return;
    const browser_window::ContactSheet* sheet = ui_.browser_window().active_sheet();
    // Items are known by sheet and index together, as the same index exists in other sheets.
    // items_moved keeps both states valid when indices change.
    const bool kept = edit_ && edit_->sheet == sheet_id && edit_->item == index;
    // A read of this item under way (the loupe opened on it again) is waited for, not made twice.
    const bool being_read = reading_ && reading_->sheet == sheet_id && reading_->item == index;
    if (!kept && !being_read && sheet && index < sheet->items.size()) start_sidecar_read(*sheet, index);
    start_folder_keyword_read();
}

// The sidecar is read in the background: a caption of megabytes takes ExifTool seconds to hand over. The
// panel shows that it reads, with no fields to edit, until the values are in.
void SidecarEditorController::start_sidecar_read(const browser_window::ContactSheet& sheet, std::size_t index) {
    const project::MediaItem& item = sheet.items[index];
    // The old editor state goes without being saved; flush_metadata_edits is the step that commits
    // edits before an item is left.
    edit_.reset();
    // Each read gets a new number. Replacing reading_ is what cancels an earlier read: its answer
    // still arrives, but its number no longer matches.
    reading_ = SidecarReading{.sheet = sheet.id, .item = index, .id = ++last_read_};
    window().set_sidecar_reading(true);
    window().set_sidecar_read_only(false);
    window().metadata_fields().set_rows({});
    // Comes after the reset of edit_, so the count drops to 0.
    update_unsaved_count();
    // Without ExifTool (still starting, or not there) the sidecar is not read: the fields stay empty, read only.
    std::shared_ptr<exiftool::ExifToolPool> pool = ui_.exiftool()->starting() ? nullptr : ui_.exiftool()->get();
    // Tells two cases apart that both leave the pool null. While ExifTool is starting the job
    // returns quietly with no values; when it is absent the job goes on, reports the metadata as
    // unavailable and logs a warning.
    const bool can_read = !ui_.exiftool()->starting();
    std::optional<xmp::XmpWriter> writer;
    // The job gets its own copy of the writer and does not reach into the controller for it.
    if (ui_.xmp_writer()) writer = *ui_.xmp_writer();
    bg::spawn(
        ui_.shared_from_this(),
        [folder = item.folder, sidecar = item.sidecar, pool = std::move(pool), can_read,
         writer = std::move(writer)]() mutable {
            SidecarRead read;
            if (!can_read) return read;
            // Writes queued before (a rating typed a moment ago) are in the file before it is read.
            if (writer) writer->flush();
            // Starts out as the failure, so a missing pool and a failed read take the same path
            // below.
            std::expected<xmp::FieldMap, exiftool::ExifToolError> fields = std::unexpected(
                exiftool::ExifToolError::failed(std::string(xmp::metadata_unavailable)));
            if (pool) fields = xmp::read_file_fields(*pool, sidecar);
            if (fields) {
                read.values = std::move(*fields);
                // Writability is checked only after a successful read; otherwise the result keeps
                // its defaults.
                read.read_only = !rules::sidecar_is_writable(folder, sidecar);
            } else {
                base::logging::get("reelwarden::app")
                    ->warn("cannot read {}: {}", base::escaped_path(sidecar), exiftool::describe(fields.error()));
            }
            return read;
        },
        [id = reading_->id](BrowserController& ui, bg::Outcome<SidecarRead> read) {
            // A job that failed still delivers an empty result, so that the reading notice is
            // taken down.
            ui.sidecar_editor().on_sidecar_read(id, read ? std::move(*read) : SidecarRead{});
        });
}

void SidecarEditorController::on_sidecar_read(std::uint64_t id, SidecarRead read) {
    // Another item is shown since: its own read answers.
    if (!reading_ || reading_->id != id) return;
    // The pending read is cleared before the checks below, so whichever of them returns early, the
    // next load can start a new read.
    const SidecarReading done = *std::exchange(reading_, std::nullopt);
    window().set_sidecar_reading(false);
    // The loupe left meanwhile: its next item is read when it is shown.
    const std::optional<loupe::LoupeState>& loupe = ui_.loupe().loupe_item();
    if (!loupe || loupe->sheet != done.sheet || loupe->position >= loupe->order.size() ||
        loupe->order[loupe->position] != done.item)
        return;
    // Looked up by id, because the sheet may have been closed or another one made active during
    // the read.
    const browser_window::ContactSheet* sheet = ui_.browser_window().sheet_by_id(done.sheet);
    if (!sheet || done.item >= sheet->items.size()) return;
    const project::MediaItem& item = sheet->items[done.item];
    if (item.kind == base::MediaKind::Video || item.kind == base::MediaKind::Audio) {
        const xmp::FieldMap file_values = xmp::slate_field_values(rules::item_slate(item));
        // insert leaves existing keys alone, so a value from the sidecar wins over the one derived
        // from the item's slate. This happens before the baseline is set, so the added values do
        // not count as unsaved.
        read.values.insert(file_values.begin(), file_values.end());
    }
    // Baseline and current values begin as equal copies; every later difference between them is an
    // unsaved edit.
    edit_ = EditorState{item.sidecar,  xmp::metadata_fields_for_kind(base::media_type_of(item.kind)),
                        done.item,     read.values,
                        read.values,   done.sheet,
                        read.read_only};
    window().set_sidecar_read_only(read.read_only);
    rebuild_field_rows();
}

// Publishes all rows from the editor's values, including those of closed groups and of hidden
// partners. They stay in the list so that row numbers keep agreeing with field_row_keys.
void SidecarEditorController::rebuild_field_rows() {
    if (!edit_) return;
    std::vector<loupe::SidecarFieldRow> rows;
    for (const xmp::FieldGroup& group : edit_->groups) {
        // Open groups are remembered by key and apart from edit_, so a group stays open from one
        // item to the next.
        const bool open = open_groups_.contains(group.key);
        rows.push_back(header_row(group, open));
        bool joins = false;
        for (const xmp::MetadataField& field : group.fields) {
            loupe::SidecarFieldRow row = field_row(field, edit_->values);
            // A field that pairs with its successor hides the successor's own row: if A pairs with
            // B, then B is hidden and C is not. The flag starts as false in each group, so a pair
            // cannot reach across a header.
            row.hidden = joins;
            row.shown = open;
            joins = field.pair_with_next;
            rows.push_back(std::move(row));
        }
    }
    window().metadata_fields().set_rows(std::move(rows));
    // Suggestions belong to text typed before the rebuild and would no longer fit the fields.
    keyword_suggestions_.clear();
    window().set_keyword_suggestions({});
    update_unsaved_count();
}

void SidecarEditorController::update_unsaved_count() {
    // Counts fields, not keystrokes: one that is typed back to its baseline value is no longer a
    // change.
    window().set_unsaved_count(
        edit_ ? static_cast<int>(xmp::changed_field_values(edit_->baseline, edit_->values).size()) : 0);
    window().set_can_paste(metadata_clipboard_.has_value());
}

// Returns the text as the field would store it. A header row, an unknown row or a missing editor
// leaves it unchanged.
std::string SidecarEditorController::filter_field_input(int row, const std::string& text) const {
    const auto key = row_key(field_row_keys(), row);
    if (!key || !edit_) return text;
    const auto field = field_definition(*key);
    return field && rules::keeps_digits_only(field->key) ? rules::digits_only(text) : text;
}

// Stores a typed or accepted value. With refresh_all every row is published again; without it only
// the edited row's value is replaced, which leaves the other rows alone while the user types.
void SidecarEditorController::set_field_value(int row, const std::string& text, bool refresh_all) {
    const auto key = row_key(field_row_keys(), row);
    if (!key) return;
    // Filtered here too, so the stored value obeys the field's rule whether or not the view
    // filtered it.
    const std::string value = filter_field_input(row, text);
    if (!edit_) return update_unsaved_count();
    // A value too long to edit shows only its beginning: an edit of that would cut off the rest.
    if (const auto stored = edit_->values.find(*key);
        stored != edit_->values.end() && stored->second.size() > rules::longest_edited_value)
        return;
    edit_->values[*key] = value;
    if (refresh_all) return rebuild_field_rows();
    // The row holds what its field shows, so that Revert or another item, which publish the stored
    // values, always reach a field that was typed in.
    RowListModel<loupe::SidecarFieldRow>& model = window().metadata_fields();
    if (const auto field = field_definition(*key); field && static_cast<std::size_t>(row) < model.rows().size()) {
        loupe::SidecarFieldRow shown = model.rows()[row];
        // Only the value is taken from the fresh row, so the hidden and shown flags in the model
        // survive.
        shown.value = field_row(*field, edit_->values).value;
        model.set_row(row, std::move(shown));
    }
    update_unsaved_count();
}

// Keyword edits replace only their own row; a read-only sidecar refuses them.
void SidecarEditorController::edit_keywords(int row, const std::function<void(std::vector<std::string>&)>& change) {
    // The one path for adding, picking and removing keywords: the stored text is split into a
    // list, changed by the callback, joined again and published in its row. The callback runs only
    // once the row, its field and a writable editor have been established.
    const auto key = row_key(field_row_keys(), row);
    if (!key) return;
    const auto field = field_definition(*key);
    if (!field || !edit_ || edit_->read_only) return;
    // A missing keywords entry is created empty here, so the first keyword needs no special case.
    std::string& value = edit_->values[*key];
    std::vector<std::string> list = rules::keywords_of(value);
    change(list);
    value = xmp::join_semicolon_list(list);
    window().metadata_fields().set_row(row, field_row(*field, edit_->values));
    // The typed text has been dealt with, so the suggestions are asked again for an empty one.
    keyword_suggestions({});
    update_unsaved_count();
}

void SidecarEditorController::add_keywords(int row, const std::string& text) {
    edit_keywords(row, [&](std::vector<std::string>& list) { xmp::merge_keyword_list(list, text); });
}

// Called as the keyword text changes. False means that typing goes on and only the suggestions
// were renewed; true means that the text was passed on as keywords.
bool SidecarEditorController::keyword_text(int row, const std::string& text) {
    if (!rules::takes_keywords(text)) {
        keyword_suggestions(text);
        return false;
    }
    add_keywords(row, text);
    return true;
}

void SidecarEditorController::pick_suggestion(int row, int index) {
    // The list may have been cleared since the view showed it, so an old index is ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= keyword_suggestions_.size()) return;
    // Taken whole, even when it holds a comma.
    const std::string text = keyword_suggestions_[index] + ";";
    edit_keywords(row, [&](std::vector<std::string>& list) { xmp::merge_keyword_list(list, text); });
}

void SidecarEditorController::remove_keyword(int row, int index) {
    edit_keywords(row, [&](std::vector<std::string>& list) {
        // An index outside the list removes nothing, but the row is published again all the same.
        if (index >= 0 && static_cast<std::size_t>(index) < list.size()) list.erase(list.begin() + index);
    });
}

// Opens or closes the group whose header is at this row. The affected rows are updated in place,
// so the rest of the list is not published again.
void SidecarEditorController::toggle_field_group(int row) {
    const auto keys = field_row_keys();
    // An entry with a key is a field, and only headers can be toggled.
    if (row < 0 || static_cast<std::size_t>(row) >= keys.size() || keys[row]) return;
    // The headers before this row give the group's index. With groups of 2 and 3 fields, the
    // header at row 3 has one header before it, at row 0, so it is group 1.
    const auto group_index = static_cast<std::size_t>(std::count(keys.begin(), keys.begin() + row, std::nullopt));
    if (!edit_ || group_index >= edit_->groups.size()) return;
    const xmp::FieldGroup& group = edit_->groups[group_index];
    const bool open = !open_groups_.contains(group.key);
    if (open)
        open_groups_.insert(group.key);
    else
        open_groups_.erase(group.key);
    RowListModel<loupe::SidecarFieldRow>& model = window().metadata_fields();
    if (static_cast<std::size_t>(row) >= model.rows().size()) return;
    loupe::SidecarFieldRow header = model.rows()[row];
    header.expanded = open;
    model.set_row(row, std::move(header));
    for (std::size_t at = row + 1; at < model.rows().size() && model.rows()[at].section.isEmpty(); ++at) {
        // The header itself takes one row: with the header at 3, row 4 is field 0 of the group.
        const std::size_t field_index = at - row - 1;
        if (field_index >= group.fields.size()) break;
        loupe::SidecarFieldRow field = field_row(group.fields[field_index], edit_->values);
        // field_row does not know about pairs, so the flag is carried over from the row being
        // replaced.
        field.hidden = model.rows()[at].hidden;
        field.shown = open;
        model.set_row(static_cast<int>(at), std::move(field));
    }
}

void SidecarEditorController::copy_fields() {
    // The clipboard is a separate copy, so it outlives this editor and can be pasted into another
    // item.
    if (edit_) metadata_clipboard_ = rules::copied_fields(edit_->values);
    update_unsaved_count();
}

void SidecarEditorController::paste_fields() {
    if (!metadata_clipboard_ || !edit_ || edit_->read_only) return;
    // The baseline stays as it is, so pasted values that differ from it are unsaved until they are
    // committed.
    edit_->values = rules::pasted_fields(*metadata_clipboard_, edit_->values);
    rebuild_field_rows();
}

void SidecarEditorController::revert_fields() {
    if (edit_) edit_->values = edit_->baseline;
    rebuild_field_rows();
}

// Queues the changed fields as one sidecar write. The answer is empty without an editor, false
// when nothing changed or the sidecar is read only, and otherwise whether the write was queued. In
// the first two cases `written` is not called.
std::optional<bool> SidecarEditorController::commit_edits(WriteCompletion written) {
    if (!edit_) return std::nullopt;
    const xmp::FieldMap changed = edit_->read_only ? xmp::FieldMap{}
                                                   : xmp::changed_field_values(edit_->baseline, edit_->values);
    if (changed.empty()) return false;
    xmp::FieldMap before;
    // Must run before the baseline is advanced below. A key the baseline lacked is left out here
    // too, which tells edits_not_saved to erase it rather than restore an empty text.
    for (const auto& [key, value] : changed)
        if (const auto found = edit_->baseline.find(key); found != edit_->baseline.end()) before[key] = found->second;
    // The fields count as saved from now on, before the write is done. A failure takes this back
    // by comparing the baseline with `changed`, so the baseline must already hold the new values.
    edit_->baseline = edit_->values;
    const std::uint32_t sheet_id = edit_->sheet;
    const std::filesystem::path sidecar = edit_->xmp;
    const std::uint64_t item = edit_->item;
    // Slate fields are also kept on the item itself, so the item is updated at once, and its grid
    // row too if its sheet is the active one.
    if (std::ranges::any_of(changed, [](const auto& entry) { return xmp::is_slate_field_key(entry.first); })) {
        if (browser_window::ContactSheet* sheet = ui_.browser_window().sheet_by_id(sheet_id);
            sheet && item < sheet->items.size()) {
            rules::apply_field_values(sheet->items[item], changed);
            if (const auto position = rules::visible_position(*sheet, item);
                position && ui_.browser_window().active() == sheet_id)
                ui_.browser_window().refresh_rows(*position);
        }
    }
    rules::remember_recent_values(ui_.settings().recent_values, changed);
    // Keeps the folder's keyword list up to date without reading the folder again; if it has not
    // been loaded there is nothing to extend.
    if (const auto keywords = changed.find("keywords"); keywords != changed.end() && folder_keywords_)
        xmp::merge_keyword_list(folder_keywords_->second, keywords->second);
    ui_.browser_window().save_session_and_settings();
    // A save that fails leaves its fields unsaved again, so the editor does not count as the file's what the
    // file does not hold.
    WriteCompletion restore = [app = ui_.weak_from_this(), sidecar, changed, before,
                               written = std::move(written)](const std::optional<std::string>& failure) {
        // The completion may run after the controller is gone, so it holds a weak pointer. The
        // caller's own completion is told in either case.
        if (const auto alive = app.lock(); alive && failure)
            alive->sidecar_editor().edits_not_saved(sidecar, changed, before);
        if (written) written(failure);
    };
    const bool queued = ui_.browser_window().queue_sidecar_writes(sidecar, xmp::build_field_writes(changed),
                                                                  std::move(restore));
    update_unsaved_count();
    return queued;
}

// Undoes the baseline step of a failed save. If a title went from A to B, the baseline now holds B
// and goes back to A; the editor still shows B, which counts as unsaved again. Had C been saved
// meanwhile, the baseline would no longer equal B and would be left alone.
void SidecarEditorController::edits_not_saved(const std::filesystem::path& sidecar, const xmp::FieldMap& changed,
                                              const xmp::FieldMap& before) {
    // Compared by path rather than by index, since items may have moved while the write was
    // pending.
    if (!edit_ || edit_->xmp != sidecar) return;
    for (const auto& [key, value] : changed) {
        const auto saved = edit_->baseline.find(key);
        if (saved == edit_->baseline.end() || saved->second != value) continue;  // saved again since
        if (const auto held = before.find(key); held != before.end())
            saved->second = held->second;
        else
            edit_->baseline.erase(saved);
    }
    update_unsaved_count();
}

// True means that there was an editor to save from, even when no field had changed or the write
// was not queued.
bool SidecarEditorController::save_metadata_edits() { return commit_edits(nullptr).has_value(); }

// For leaving the item: commits what has changed, then drops the editor, so that the next load
// reads the sidecar afresh.
void SidecarEditorController::flush_metadata_edits() {
    if (edit_) save_metadata_edits();
    edit_.reset();
    window().set_unsaved_count(0);
}

void SidecarEditorController::on_side_tab(std::optional<loupe::SideTab> tab) {
    // Noted before the load, which may drop the editor and start a read for another item. In that
    // case the rebuild below finds no editor and returns.
    const bool existed = edit_.has_value();
    load_sidecar_editor();
    if (tab == loupe::SideTab::Metadata && existed) rebuild_field_rows();
}

// For items that leave the sheet: the editor is dropped without saving. Clearing the pending read
// makes on_sidecar_read ignore its answer when it comes.
void SidecarEditorController::forget_items(std::uint32_t sheet, const std::set<std::size_t>& chosen) {
    if (edit_ && edit_->sheet == sheet && chosen.contains(edit_->item)) edit_.reset();
    if (reading_ && reading_->sheet == sheet && chosen.contains(reading_->item)) reading_.reset();
}

// Keeps the editor and a pending read on their item when the sheet's indices change. The list is
// indexed by the old position and holds the new one, or nothing for an item that is gone: with {0,
// none, 1}, item 2 becomes 1 and the state of item 1 is dropped.
void SidecarEditorController::items_moved(std::uint32_t sheet,
                                          const reelwarden::browser_window::NewIndices& new_index) {
    const auto follow = [&](auto& state) {
        if (!state || state->sheet != sheet) return;
        const auto moved = state->item < new_index.size() ? new_index[state->item] : std::nullopt;
        if (moved)
            state->item = *moved;
        else
            state.reset();
    };
    follow(edit_);
    // The read's number is unchanged, so its answer is still accepted and is then applied at the
    // new index.
    follow(reading_);
}

loupe::LoupeWindowState& SidecarEditorController::window() const { return ui_.loupe().loupe_window(); }

}  // namespace reelwarden::ui::browser
