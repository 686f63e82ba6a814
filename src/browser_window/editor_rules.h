#pragma once
// The sidecar editor's rules without the toolkit: what typed text a field keeps, keyword input, Copy and
// Paste, the recent values a save leaves behind, keyword suggestions, and whether a sidecar can be written.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/media_item.h"
#include "settings/session.h"
#include "xmp/keywords.h"

namespace reelwarden::browser_window {

// The ASCII digits of the text, in their order ("12a3" keeps "123").
std::string digits_only(std::string_view text);

// The take number keeps only the digits typed into it.
bool keeps_digits_only(std::string_view key);

// True when the keyword box's text holds "," or ";": its keywords are then taken in.
bool takes_keywords(std::string_view typed);

// The keywords of a field value, each once, in order.
std::vector<std::string> keywords_of(std::string_view value);

// What "Copy" keeps: every value but the slate fields, which belong to each item itself.
xmp::FieldMap copied_fields(const xmp::FieldMap& values);
// What "Paste" makes: the copied values, with the item's own slate values kept.
xmp::FieldMap pasted_fields(const xmp::FieldMap& clipboard, const xmp::FieldMap& values);

// A value longer than this (a caption of megabytes another program wrote) is shown in part, read only, and
// kept as it is: wrapping all of it into the editor would hold the window for seconds, or for good.
inline constexpr std::size_t longest_edited_value = 32 * 1024;

struct ShownValue {
    std::string text;  // the whole value, or its first bytes up to the start of a character
    std::string note;  // empty when the whole value is shown
    bool operator==(const ShownValue&) const = default;
};

// What the editor shows of a stored value: all of it up to `longest_edited_value` bytes; else its
// beginning and a note that says how long it is and that it stays as it is.
ShownValue shown_value(std::string_view value);

inline constexpr std::size_t recent_keywords_kept = 500;
inline constexpr std::size_t recent_values_kept = 10;

// A save's changed fields lead their recent values: the keywords in their own order before the older
// ones (500 kept), any other trimmed, non-empty value first (10 kept); equal entries move, never repeat.
// A value too long to edit is not offered again.
void remember_recent_values(settings::RecentValues& recent, const xmp::FieldMap& changed);

inline constexpr std::size_t suggestions_shown = 8;

// Up to eight keywords for the typed text: the recent keywords, then the folder's, that the value does
// not hold yet (exact comparison); first those whose text or one of whose levels starts with the typed
// text, then those that only contain it (letter case ignored).
std::vector<std::string> keyword_suggestions(const std::vector<std::string>& recent,
                                             const std::vector<std::string>& folder,
                                             const std::vector<std::string>& current, std::string_view typed);

// A save's slate values carried into the item shown in the grid: the scene and take trimmed (none when
// empty); the good take true for "true" in any letter case, false for any other text, none when empty.
// Other keys leave the item alone.
void apply_field_values(project::MediaItem& item, const xmp::FieldMap& changed);

// What a save to several sidecars did: the sidecars written, those that could not be (read-only), and
// those left alone because ExifTool was not running to merge the edit into them.
struct SavedCounts {
    std::size_t saved = 0;
    std::size_t read_only = 0;
    std::size_t not_saved = 0;
};
// "Metadata saved to 3 files; 1 couldn't be written (read-only)."
std::string metadata_saved_note(const SavedCounts& counts);

// False when the sidecar carries the read-only attribute, or when the folder refuses a new file (a probe
// ".reelwarden-write-test-<process id>" made and removed again).
bool sidecar_is_writable(const std::filesystem::path& folder, const std::filesystem::path& sidecar);

}  // namespace reelwarden::browser_window
