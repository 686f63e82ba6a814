/*
 * Makes names for temporaries beside their target, and reads such a name back to find the target
 * once the process that made it no longer runs. Both functions rely on one pattern, the target's
 * name followed by ".process-count.tmp", so a change to one needs the same change in the other.
 */
#include <atomic>
#include <fmt/format.h>
#include <string_view>

#include "base/utf8_path.h"
#include "platform/file_ops.h"
#include "platform/process_id.h"

namespace reelwarden::platform {

std::filesystem::path own_temporary(const std::filesystem::path& path) {
    // Shared by all threads, so two temporaries for one target in the same process get different
    // names.
    static std::atomic<std::uint64_t> made{0};
    std::filesystem::path temporary = path;
    temporary += base::path_from_utf8(fmt::format(".{}-{}.tmp", current_process_id(), ++made));
    return temporary;
}

namespace {

// The digits of `text` as a number within 32 bits; none when it is empty or holds anything else.
std::optional<std::uint32_t> number_of(std::string_view text) {
    // Ten digits hold 4294967295, and no ten-digit number can overflow the 64-bit sum.
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > 0xFFFFFFFFULL) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

}  // namespace

std::optional<std::filesystem::path> left_by_gone_writer(const std::filesystem::path& temporary) {
    const std::string name = base::utf8_path(temporary.filename());
    if (!name.ends_with(".tmp")) return std::nullopt;
    const std::string_view rest = std::string_view(name).substr(0, name.size() - 4);
    const auto dash = rest.rfind('-');
    // Searched backwards from the dash, so dots in the target's own name stay with it:
    // "card.log.4120-7.tmp" gives process 4120 and "card.log".
    const auto dot = rest.rfind('.', dash);
    if (dash == std::string_view::npos || dot == std::string_view::npos || dot == 0) return std::nullopt;
    const auto process = number_of(rest.substr(dot + 1, dash - dot - 1));
    if (!process || !number_of(rest.substr(dash + 1)) || process_running(*process)) return std::nullopt;
    return temporary.parent_path() / base::path_from_utf8(rest.substr(0, dot));
}

}  // namespace reelwarden::platform
