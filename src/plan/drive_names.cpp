#include "plan/drive_names.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/escaped_name.h"
#include "base/unicode.h"
#include "base/utf8_path.h"
#include "platform/drive_info.h"
#include "platform/file_names.h"
#include "platform/file_system_name.h"
#include "plan/free_space.h"

namespace reelwarden::plan {
namespace {

// FAT and exFAT keep names in UTF-16 and refuse these, which Linux names may hold: all of them ASCII, so a byte
// of a name, UTF-8 or not, is enough to tell.
bool refused_by_fat(char32_t c) {
    return c < 0x20 || std::u32string_view(U"\"*:<>?\\|").find(c) != std::u32string_view::npos;
}

bool is_fat_family(std::string_view file_system) { return platform::is_fat(file_system) || file_system == "exFAT"; }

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

// The names of a copy's path below its destination's root, its folders' first and its own last: the name
// alone where the path does not lie below the root.
std::vector<std::string> names_below(const std::filesystem::path& copy, const std::filesystem::path& root) {
    std::vector<std::string> names;
    if (!root.empty())
        for (const std::filesystem::path& part : copy.lexically_relative(root))
            if (!part.empty() && part != ".") names.push_back(base::utf8_path(part));
    if (names.empty() || names.back() != base::utf8_path(copy.filename()))
        names.assign({base::utf8_path(copy.filename())});
    return names;
}

// "the name", or for a folder of the copy's path "the name of its folder sub:dir".
std::string whose_name(const std::vector<std::string>& names, std::size_t at) {
    if (at + 1 == names.size()) return "the name";
    return fmt::format("the name of its folder {}", base::escaped_name(names[at]));
}

// The file system of the drive that holds (or will hold) `path`; empty when it cannot be told.
std::string file_system_of(const std::filesystem::path& path) {
    const auto folder = nearest_existing(path);
    const auto facts = folder ? platform::drive_facts(*folder) : std::nullopt;
    return facts ? platform::file_system_name(*facts) : std::string();
}

}  // namespace

std::optional<std::string> name_no_drive_holds(const std::filesystem::path& copy, const std::filesystem::path& root) {
    const std::vector<std::string> names = names_below(copy, root);
    for (std::size_t at = 0; at < names.size(); ++at) {
        const std::string& name = names[at];
        if (std::none_of(name.begin(), name.end(), platform::refused_in_every_name)) continue;
        return fmt::format("{} is not allowed on that drive: no name there can hold {}", whose_name(names, at),
                           refused_characters(name, [](char32_t c) {
                               return c < 0x80 && platform::refused_in_every_name(static_cast<char>(c));
                           }));
    }
    return std::nullopt;
}

bool drive_keeps_names_as_text(const std::filesystem::path& root) {
    const std::string file_system = file_system_of(root);
    return is_fat_family(file_system) || file_system == "NTFS";
}

bool drive_refuses_fat_characters(const std::filesystem::path& root) {
    return platform::refused_in_every_name(':') || is_fat_family(file_system_of(root));
}

std::string with_fat_characters_replaced(std::string_view name) {
    std::string replaced(name);
    std::replace_if(
        replaced.begin(), replaced.end(), [](char c) { return refused_by_fat(static_cast<unsigned char>(c)); }, '_');
    return replaced;
}

std::optional<std::string> name_the_drive_refuses(const std::filesystem::path& copy,
                                                  const std::filesystem::path& root) {
    if (auto refused = name_no_drive_holds(copy, root)) return refused;
    const std::vector<std::string> names = names_below(copy, root);
    const auto refused_at = std::find_if(names.begin(), names.end(), [](const std::string& name) {
        const std::u32string code_points = base::unicode::decode(name);
        return std::any_of(code_points.begin(), code_points.end(), refused_by_fat);
    });
    if (refused_at == names.end()) return std::nullopt;
    const std::string file_system = file_system_of(copy.parent_path());
    if (!is_fat_family(file_system)) return std::nullopt;
    const std::size_t at = static_cast<std::size_t>(refused_at - names.begin());
    if (at + 1 == names.size())
        return fmt::format("the drive's {} file system cannot hold a name with {}", file_system,
                           refused_characters(*refused_at, refused_by_fat));
    return fmt::format("the drive's {} file system cannot hold {}, with {}", file_system, whose_name(names, at),
                       refused_characters(*refused_at, refused_by_fat));
}

}  // namespace reelwarden::plan
