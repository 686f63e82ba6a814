#pragma once
// What a contact-sheet cell shows of its item besides the pictures: template lines, extensions, duration.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "project/media_item.h"

namespace reelwarden::browser_window {

// Three lines for each group: photo, video, audio; lines beyond the line count are empty.
using LineTemplates = std::array<std::array<std::string, 3>, 3>;

// `cell_lines` 0 counts as 1, above 3 as 3; the groups' lines are copied up to that count.
using TemplateRows = std::array<std::string, 3>;
LineTemplates cell_line_templates(std::uint8_t cell_lines, const TemplateRows& photo_rows,
                                  const TemplateRows& video_rows, const TemplateRows& audio_rows);

// The three lines of the item, expanded from its media type's templates (photos, video, audio).
std::array<std::string, 3> cell_lines(const LineTemplates& templates, const project::MediaItem& item);

// The upper-case extensions of the media files, each once, in file order, joined by "+" ("CR2+JPG").
std::string item_extensions_text(const std::vector<std::filesystem::path>& files);

// "01:02:05"; hours are not limited to two digits; empty without a duration.
std::string duration_text(std::optional<double> seconds);

// The grid row and the cell in it of a visible position.
struct GridPlace {
    std::size_t row = 0;
    std::size_t column = 0;
    bool operator==(const GridPlace&) const = default;
};
GridPlace grid_place(std::size_t position, std::size_t columns);

// The circled badge: the sidecar's good-take flag when set, else the recorder's own mark.
bool shows_circled(const project::MediaItem& item);

}  // namespace reelwarden::browser_window
