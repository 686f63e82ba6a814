#include "plan/drive_names.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "base/unicode.h"
#include "base/utf8_path.h"
#include "health/probe.h"
#include "platform/drive_info.h"
#include "plan/free_space.h"

namespace reelwarden::plan {
namespace {

// FAT and exFAT keep names in UTF-16 and refuse these, which Linux names may hold.
bool refused_by_fat(char32_t c) {
    return c < 0x20 || std::u32string_view(U"\"*:<>?\\|").find(c) != std::u32string_view::npos;
}

bool is_fat_family(std::string_view file_system) {
    constexpr std::array<std::string_view, 4> names{"FAT", "FAT16", "FAT32", "exFAT"};
    for (std::string_view name : names)
        if (file_system == name) return true;
    return false;
}

}  // namespace

std::optional<std::string> name_the_drive_refuses(const std::filesystem::path& file) {
    std::vector<std::string> refused;
    bool control = false;
    for (char32_t c : base::unicode::decode(base::utf8_path(file.filename()))) {
        if (!refused_by_fat(c)) continue;
        if (c < 0x20) {
            control = true;
            continue;
        }
        const std::string shown = base::unicode::encode(std::u32string(1, c));
        if (std::find(refused.begin(), refused.end(), shown) == refused.end()) refused.push_back(shown);
    }
    if (control) refused.emplace_back("a control character");
    if (refused.empty()) return std::nullopt;
    const auto folder = nearest_existing(file.parent_path());
    const auto facts = folder ? platform::drive_facts(*folder) : std::nullopt;
    if (!facts) return std::nullopt;
    const std::string file_system = health::file_system_name(*facts);
    if (!is_fat_family(file_system)) return std::nullopt;
    const std::string last = refused.back();
    refused.pop_back();
    const std::string characters = refused.empty() ? last : fmt::format("{} or {}", fmt::join(refused, " "), last);
    return fmt::format("the drive's {} file system cannot hold a name with {}", file_system, characters);
}

}  // namespace reelwarden::plan
