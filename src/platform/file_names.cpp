#include "platform/file_names.h"

#include <fmt/format.h>

namespace reelwarden::platform {

std::string part_to_fit(std::string_view head, std::string_view part, std::string_view tail, std::size_t longest) {
    const auto fits = [&](std::size_t end) {
        return name_length(fmt::format("{}{}{}", head, part.substr(0, end), tail)) <= longest;
    };
    std::size_t end = part.size();
    while (end > 0 && !fits(end)) {
        // Back to the start of the part's last character: UTF-8 continuation bytes are 10xxxxxx.
        do --end;
        while (end > 0 && (static_cast<unsigned char>(part[end]) & 0xC0) == 0x80);
    }
    return std::string(part.substr(0, end));
}

}  // namespace reelwarden::platform
