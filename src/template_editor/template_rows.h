#pragma once
// The template editor's logic: a media template as one flat row, the counter field, presets, the live
// preview on a sample file and the test that a row can be applied. Pure functions.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/index_table.h"
#include "base/media_type.h"
#include "platform/local_date_time.h"
#include "project/media_item.h"
#include "settings/settings.h"

namespace reelwarden::template_editor {

// The editor's row for one media kind.
struct TemplateRow {
    std::string counter_text;  // the counter start as typed, e.g. "001"
    std::string folder;
    std::string name;
    std::string skip_files;
    std::string skip_folders;
    bool into_folder = true;  // false: the template's folder is not used
    settings::FolderStructure structure = settings::FolderStructure::Flatten;
    bool rename = false;
    bool restart = true;
    bool operator==(const TemplateRow&) const = default;
};

// The folder choice's entries: into the template's folder, or straight into the destination.
inline constexpr base::IndexTable folder_choices{true, false};

// The texts shown under the templates; each empty when it has nothing to say.
struct TemplatePreview {
    std::string folder_preview;
    std::string folder_error;
    std::string name_preview;
    std::string name_error;
    bool operator==(const TemplatePreview&) const = default;
};

TemplateRow media_template_to_row(const settings::MediaTemplate& tpl);
// Texts lose surrounding white space; an unreadable counter text gives the defaults.
settings::MediaTemplate media_template_from_row(const TemplateRow& row, std::uint32_t default_counter,
                                                std::uint32_t default_digits);

struct CounterStart {
    std::uint32_t value = 0;
    std::uint32_t digits = 0;  // leading zeros included
    bool operator==(const CounterStart&) const = default;
};
// 1 to 9 ASCII digits after trimming; anything else gives nothing.
std::optional<CounterStart> parse_counter_text(std::string_view text);

// "Default" (the kind's built-in template) first, then the saved presets in their order.
std::vector<settings::TemplatePreset> preset_rows(const settings::Settings& settings, base::MediaType kind);
// The last preset equal to the row in everything but the counter's start value.
std::optional<std::size_t> matching_preset_index(const settings::Settings& settings, const TemplateRow& row,
                                                 base::MediaType kind);

TemplatePreview template_preview(const TemplateRow& row, base::MediaType kind, const std::string& project);
TemplatePreview template_preview(const TemplateRow& row, base::MediaType kind, const std::string& project,
                                 const platform::LocalDateTime& now);

// "Ignore folders: ..." when the folder rules do not parse, else empty.
std::string skip_rules_error_text(const TemplateRow& row);

bool template_row_is_valid(const TemplateRow& row);

// The photo the thumbnail-text preview renders: _DSC9011.ARW and .JPG in /Photos, a SONY ILCE-7M3 at
// 1/50 s, f/8, 33 mm and ISO 4000, taken 20 November 2026 at 16:23:48. The video and audio samples
// start from it.
project::MediaItem sample_photo_item();

}  // namespace reelwarden::template_editor
