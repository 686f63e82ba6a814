/*
 * Holds the rules behind editing metadata fields: what may be typed, copied and shown, what is
 * remembered and suggested, and what is reported after a save. Values travel as maps from field
 * key to text. Saved changes feed the recent lists, which later become keyword suggestions, and
 * also update the slate values kept on the item. Apart from the probe counter at the end, the
 * functions keep no state between calls.
 */
#include "browser_window/editor_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>

#include "base/ascii.h"
#include "base/count_text.h"
#include "base/format_bytes.h"
#include "base/text.h"
#include "platform/file_ops.h"
#include "platform/process_id.h"
#include "platform/unicode_case.h"
#include "xmp/field_changes.h"
#include "xmp/writer.h"

namespace reelwarden::browser_window {

// "A01b2" becomes "012"; text without digits becomes empty.
std::string digits_only(std::string_view text) {
    std::string digits;
    for (const char c : text)
        if (base::ascii::is_digit(c)) digits += c;
    return digits;
}

bool keeps_digits_only(std::string_view key) { return key == "slate_take"; }

bool takes_keywords(std::string_view typed) { return typed.find_first_of(",;") != std::string_view::npos; }

std::vector<std::string> keywords_of(std::string_view value) {
    std::vector<std::string> keywords;
    xmp::merge_keyword_list(keywords, value);
    return keywords;
}

xmp::FieldMap copied_fields(const xmp::FieldMap& values) {
    xmp::FieldMap copy;
    for (const auto& [key, value] : values)
        if (!xmp::is_slate_field_key(key)) copy.emplace(key, value);
    return copy;
}

// Starts from the clipboard and puts the target's own slate values over it, so a paste never
// changes scene or take data. A target field that is neither a slate field nor on the clipboard is
// absent from the result.
xmp::FieldMap pasted_fields(const xmp::FieldMap& clipboard, const xmp::FieldMap& values) {
    xmp::FieldMap pasted = clipboard;
    for (const auto& [key, value] : values)
        if (xmp::is_slate_field_key(key)) pasted[key] = value;
    return pasted;
}

namespace {

// Moves the value to the front or adds it there. It must not refer to an element of the list
// itself, since the erase would change it before the insert.
void lead_with(std::vector<std::string>& list, const std::string& value) {
    std::erase(list, value);
    list.insert(list.begin(), value);
}

}  // namespace

ShownValue shown_value(std::string_view value) {
    if (value.size() <= longest_edited_value) return {std::string(value), {}};
    // Steps back while the byte at the cut is a UTF-8 continuation byte, so no character is split.
    // If the limit falls on the second byte of a two-byte character, the cut moves back by one and
    // the whole character is left out.
    std::size_t end = longest_edited_value;
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
    return {std::string(value.substr(0, end)),
            fmt::format("{} \u00b7 too long to edit here: its beginning is shown, and it is kept as it is",
                        base::format_bytes(value.size()))};
}

void remember_recent_values(settings::RecentValues& recent, const xmp::FieldMap& changed) {
    for (const auto& [key, value] : changed) {
        if (key == "keywords") {
            auto& list = recent["keywords"];
            const auto saved = keywords_of(value);
            // Going backwards leaves the first saved keyword in front: saving A, B over the recent
            // list C, B gives B, C and then A, B, C.
            for (auto it = saved.rbegin(); it != saved.rend(); ++it) lead_with(list, *it);
            // The newest stand first, so cutting the end drops the oldest.
            if (list.size() > recent_keywords_kept) list.resize(recent_keywords_kept);
            continue;
        }
        const std::string trimmed(base::text::trim(value));
        // Blank values are not remembered, nor those above the length that shown_value gives out
        // whole.
        if (trimmed.empty() || trimmed.size() > longest_edited_value) continue;
        auto& list = recent[key];
        lead_with(list, trimmed);
        if (list.size() > recent_values_kept) list.resize(recent_values_kept);
    }
}

namespace {

// The query must already be lower case. A keyword matches at its beginning or at the beginning of
// a level between bars: "bi" finds "Animals|Birds" through its second level.
bool starts_with_query(const std::string& keyword, const std::string& query) {
    if (platform::unicode::to_lower(keyword).starts_with(query)) return true;
    std::string_view rest = keyword;
    while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        // On the last level bar is npos, and substr then takes all that is left.
        if (platform::unicode::to_lower(base::text::trim(rest.substr(0, bar))).starts_with(query)) return true;
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    return false;
}

}  // namespace

std::vector<std::string> keyword_suggestions(const std::vector<std::string>& recent,
                                             const std::vector<std::string>& folder,
                                             const std::vector<std::string>& current, std::string_view typed) {
    const std::string query = platform::unicode::to_lower(xmp::normalize_keyword(typed));
    // An empty query would be a prefix of every keyword.
    if (query.empty()) return {};
    std::vector<std::string> candidates;
    // Recent keywords come before those of the folder, and this order survives within both groups
    // below.
    for (const std::string& entry : recent) xmp::merge_keyword_list(candidates, entry);
    for (const std::string& keyword : folder)
        if (std::find(candidates.begin(), candidates.end(), keyword) == candidates.end()) candidates.push_back(keyword);
    // Keywords the item already has are not offered again; the comparison is exact, letter case
    // included.
    std::erase_if(candidates, [&](const std::string& keyword) {
        return std::find(current.begin(), current.end(), keyword) != current.end();
    });
    // Matches at a beginning rank before matches inside, so the cut to suggestions_shown drops
    // inside matches first.
    std::vector<std::string> first, second;
    for (const std::string& keyword : candidates) {
        if (starts_with_query(keyword, query))
            first.push_back(keyword);
        else if (platform::unicode::to_lower(keyword).find(query) != std::string::npos)
            second.push_back(keyword);
    }
    first.insert(first.end(), second.begin(), second.end());
    if (first.size() > suggestions_shown) first.resize(suggestions_shown);
    return first;
}

namespace {

std::optional<std::string> trimmed_or_none(const std::string& value) {
    const std::string trimmed(base::text::trim(value));
    return trimmed.empty() ? std::nullopt : std::optional(trimmed);
}

}  // namespace

// Only keys in the map are touched, and of those only the three slate values named here; a blank
// value clears its field.
void apply_field_values(project::MediaItem& item, const xmp::FieldMap& changed) {
    for (const auto& [key, value] : changed) {
        if (key == "slate_scene") {
            item.slate_scene = trimmed_or_none(value);
        } else if (key == "slate_take") {
            item.slate_take = trimmed_or_none(value);
        } else if (key == "good_take") {
            const auto trimmed = trimmed_or_none(value);
            // "TRUE" sets the flag and any other text sets it to false. Blank text leaves no flag,
            // which lets the recorder's own mark decide in shows_circled.
            item.good_take = trimmed ? std::optional(platform::unicode::to_lower(*trimmed) == "true") : std::nullopt;
        }
    }
}

std::string metadata_saved_note(const SavedCounts& counts) {
    std::string note = fmt::format("Metadata saved to {}", base::files_count_text(counts.saved));
    // Parts with a zero count are left out, and the full stop is added last so that it follows
    // whichever part ends the note.
    if (counts.read_only != 0) note += fmt::format("; {} couldn't be written (read-only)", counts.read_only);
    if (counts.not_saved != 0)
        note += fmt::format("; {} not saved: {}", base::files_count_text(counts.not_saved), xmp::metadata_unavailable);
    return note + ".";
}

bool sidecar_is_writable(const std::filesystem::path& folder, const std::filesystem::path& sidecar) {
    // Checked first because a folder can accept new files while the sidecar in it is read-only.
    if (platform::has_read_only_attribute(sidecar)) return false;
    // Each probe has a name of its own: sidecars are read on threads of their own, two at once in one folder.
    static std::atomic<std::uint64_t> probes = 0;
    // The process id keeps probes of two running programs apart, and the atomic increment gives
    // each call in this one its own number.
    return platform::can_create_file(
        folder / fmt::format(".reelwarden-write-test-{}-{}", platform::current_process_id(), ++probes));
}

}  // namespace reelwarden::browser_window
