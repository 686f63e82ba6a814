/*
 * Quotes a CSV field only when its text needs it.
 */
#include "base/csv_field.h"

namespace reelwarden::base {

std::string csv_field(std::string_view field) {
    if (field.find_first_of("\",\r\n") == std::string_view::npos) return std::string(field);
    std::string out = "\"";
    for (const char c : field) {
        // The text a"b is written "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

}  // namespace reelwarden::base
