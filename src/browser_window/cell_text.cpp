/*
 * Works out the text and the grid place of contact-sheet cells. Templates are first cut to the
 * wanted line count and grouped by media type; each item then picks its group and has those lines
 * rendered. The other functions are independent of that path and keep no state.
 */
#include "browser_window/cell_text.h"

#include <algorithm>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/hms_text.h"
#include "base/media_type.h"
#include "base/text.h"
#include "platform/unicode_case.h"
#include "project/text_lines.h"

namespace reelwarden::browser_window {

LineTemplates cell_line_templates(std::uint8_t cell_lines, const TemplateRows& photo_rows,
                                  const TemplateRows& video_rows, const TemplateRows& audio_rows) {
    const std::size_t count = std::clamp<std::size_t>(cell_lines, 1, 3);
    LineTemplates templates;
    // This order must match the indices of media_type_indices, by which cell_lines picks a group.
    const std::array<const TemplateRows*, 3> groups{&photo_rows, &video_rows, &audio_rows};
    for (std::size_t group = 0; group < groups.size(); ++group)
        for (std::size_t line = 0; line < count && line < groups[group]->size(); ++line)
            templates[group][line] = (*groups[group])[line];
    return templates;
}

std::array<std::string, 3> cell_lines(const LineTemplates& templates, const project::MediaItem& item) {
    std::array<std::string, 3> lines;
    const auto& group =
        templates[static_cast<std::size_t>(base::media_type_indices.index_of(base::media_type_of(item.kind)))];
    // An empty template is not rendered, so its line stays empty.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!group[i].empty()) lines[i] = project::render_text_line(group[i], item);
    return lines;
}

namespace {

// The text after the last "." of the name; none for "..", a name without "." or one whose only "." leads.
std::optional<std::string> extension_of(const std::filesystem::path& file) {
    const std::string name = base::text::to_display(file.filename().native());
    const auto dot = name.rfind('.');
    // ".jpg" gives none because its only dot leads, while "a.b.jpg" gives "jpg".
    if (name == ".." || dot == std::string::npos || dot == 0) return std::nullopt;
    return name.substr(dot + 1);
}

}  // namespace

std::string item_extensions_text(const std::vector<std::filesystem::path>& files) {
    std::vector<std::string> seen;
    for (const auto& file : files) {
        if (!base::media_kind_of_path(file)) continue;
        const auto extension = extension_of(file);
        if (!extension) continue;
        // Upper-casing before the search makes "jpg" and "JPG" count as one.
        std::string upper = platform::unicode::to_upper(*extension);
        if (std::find(seen.begin(), seen.end(), upper) == seen.end()) seen.push_back(std::move(upper));
    }
    return fmt::format("{}", fmt::join(seen, "+"));
}

std::string duration_text(std::optional<double> seconds) {
    return seconds ? base::hms_text(*seconds) : std::string();
}

GridPlace grid_place(std::size_t position, std::size_t columns) {
    // Zero columns count as one, which avoids dividing by zero. Position 7 in 3 columns gives row
    // 2, column 1.
    const std::size_t n = std::max<std::size_t>(columns, 1);
    return {position / n, position % n};
}

// A good-take flag set to false hides the badge even when the recorder circled the take.
bool shows_circled(const project::MediaItem& item) { return item.good_take.value_or(item.circled); }

}  // namespace reelwarden::browser_window
