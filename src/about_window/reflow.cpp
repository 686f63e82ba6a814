/*
 * Rebuilds hard-wrapped text line by line, choosing before each line whether a blank line, a line
 * break or a space precedes it.
 */
#include "about_window/reflow.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/text.h"

namespace reelwarden::about_window {

bool keeps_line_break(std::string_view line) {
    if (line.empty()) return false;
    if (line[0] == '\t' || line[0] == ' ') return true;
    const std::string_view rest = base::text::trim_start(line);
    if (rest.empty()) return false;
    if (std::string_view("#(*->").find(rest[0]) != std::string_view::npos || rest.starts_with("\u2022")) return true;
    // Takes one to three letters or digits before the first "." or ")" as a list marker: "12.
    // Terms" has it at 2 and keeps its break, "with." has it at 4 and is joined.
    const std::size_t marker = rest.find_first_of(".)");
    if (marker == std::string_view::npos || marker < 1 || marker > 3) return false;
    return std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(marker), base::ascii::is_alphanumeric<char>);
}

std::string reflow_licence_text(std::string_view text) {
    std::string out;
    bool paragraph_start = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        const std::string_view line = base::text::trim_end(text.substr(start, end - start));  // takes the "\r" too
        start = end + 1;
        if (line.empty()) {
            out += "\n\n";
            paragraph_start = true;
        } else if (paragraph_start) {
            out += line;
            paragraph_start = false;
        } else if (keeps_line_break(line)) {
            out += '\n';
            out += line;
        } else {
            out += ' ';
            out += base::text::trim_start(line);
        }
    }
    // Every blank line added two line feeds, so a run of them left four or more; replacing until
    // no four remain brings any run down to two.
    for (std::size_t at; (at = out.find("\n\n\n\n")) != std::string::npos;) out.replace(at, 4, "\n\n");
    out.resize(base::text::trim_end(out).size());
    return out;
}

}  // namespace reelwarden::about_window
