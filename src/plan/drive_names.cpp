#include "plan/drive_names.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "base/unicode.h"
#include "base/utf8_path.h"
#include "platform/drive_info.h"
#include "platform/file_names.h"
#include "platform/file_system_name.h"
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

// The characters of `name` that `refused` takes, each once, in order: "?", "< > or ?", "a control character".
template <typename Refused>
std::string refused_characters(std::string_view name, Refused refused) {
    std::vector<std::string> shown;
    bool control = false;
    for (char32_t c : base::unicode::decode(name)) {
        if (!refused(c)) continue;
        if (c < 0x20) {
            control = true;
            continue;
        }
        const std::string text = base::unicode::encode(std::u32string(1, c));
        if (std::find(shown.begin(), shown.end(), text) == shown.end()) shown.push_back(text);
    }
    if (control) shown.emplace_back("a control character");
    const std::string last = shown.back();
    shown.pop_back();
    return shown.empty() ? last : fmt::format("{} or {}", fmt::join(shown, " "), last);
}

}  // namespace

std::optional<std::string> name_no_drive_holds(const std::filesystem::path& file) {
    const std::string name = base::utf8_path(file.filename());
    if (std::none_of(name.begin(), name.end(), platform::refused_in_every_name)) return std::nullopt;
    return fmt::format("the name is not allowed on that drive: no name there can hold {}",
                       refused_characters(name, [](char32_t c) {
                           return c < 0x80 && platform::refused_in_every_name(static_cast<char>(c));
                       }));
}

bool drive_keeps_names_as_text(const std::filesystem::path& root) {
    const auto folder = nearest_existing(root);
    const auto facts = folder ? platform::drive_facts(*folder) : std::nullopt;
    if (!facts) return false;
    const std::string file_system = platform::file_system_name(*facts);
    return is_fat_family(file_system) || file_system == "NTFS";
}

std::optional<std::string> name_the_drive_refuses(const std::filesystem::path& file) {
    if (auto refused = name_no_drive_holds(file)) return refused;
    const std::string name = base::utf8_path(file.filename());
    const std::u32string code_points = base::unicode::decode(name);
    if (std::none_of(code_points.begin(), code_points.end(), refused_by_fat)) return std::nullopt;
    const auto folder = nearest_existing(file.parent_path());
    const auto facts = folder ? platform::drive_facts(*folder) : std::nullopt;
    if (!facts) return std::nullopt;
    const std::string file_system = platform::file_system_name(*facts);
    if (!is_fat_family(file_system)) return std::nullopt;
    return fmt::format("the drive's {} file system cannot hold a name with {}", file_system,
                       refused_characters(name, refused_by_fat));
}

}  // namespace reelwarden::plan
