#pragma once
// Licence texts arrive hard-wrapped and the detail pane wraps by itself: the lines of a paragraph are
// joined, while list items, indented blocks and blank lines keep their breaks.
#include <string>
#include <string_view>

namespace reelwarden::about_window {

std::string reflow_licence_text(std::string_view text);

// Whether a line (trailing white space removed, not empty) starts a line of its own.
bool keeps_line_break(std::string_view line);

}  // namespace reelwarden::about_window
