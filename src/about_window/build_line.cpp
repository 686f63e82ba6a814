/*
 * Joins the version with whichever build details are present; the overload without arguments
 * supplies the values compiled into this program.
 */
#include "about_window/build_line.h"

#include "build_info.h"
#include "version.h"

namespace reelwarden::about_window {

std::string build_line(std::string_view version, std::string_view commit, std::string_view date) {
    std::string line = "v";
    line += version;
    // The separator is added before a part, so an empty one leaves no stray dot: "1.4.0", "" and
    // "26-12-2026" give "v1.4.0 · 26-12-2026".
    for (std::string_view part : {commit, date}) {
        if (part.empty()) continue;
        line += " \u00B7 ";
        line += part;
    }
    return line;
}

std::string build_line() { return build_line(reelwarden::version, build_info::commit, build_info::date); }

std::string_view build_year() { return build_info::year; }

}  // namespace reelwarden::about_window
