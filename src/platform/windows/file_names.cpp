#include "platform/file_names.h"

#include "base/unicode.h"

namespace reelwarden::platform {

std::size_t name_length(std::string_view name) {
    std::size_t units = 0;
    for (const char32_t c : base::unicode::decode(name)) units += c >= 0x10000 ? 2 : 1;
    return units;
}

bool refused_in_every_name(char c) {
    return (c >= '\0' && c < ' ') || std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos;
}

// A character outside the first plane counts as two; messages call them characters all the same.
const std::string_view name_length_unit = "characters";

const bool device_names_reserved = true;
const bool names_ignore_case = true;

}  // namespace reelwarden::platform
