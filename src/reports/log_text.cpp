/*
 * Prepares names and relative paths for the logs, leaving character data, name limits and path
 * comparison to the base and platform helpers. Both path functions share one helper and differ
 * only in the name form they ask for.
 */
#include "reports/log_text.h"

#include "base/path_text.h"
#include "base/unicode.h"
#include "platform/file_names.h"
#include "platform/unicode_case.h"

namespace reelwarden::reports {
namespace fs = std::filesystem;

std::string sanitize_name_part(std::string_view name) {
    std::u32string kept = base::unicode::decode(name);
    // Works on code points, so a multi-byte character becomes one underscore: "Card: A/1." turns
    // into "Card_ A_1." and then loses its final stop.
    for (char32_t& c : kept)
        if (!platform::unicode::is_alphanumeric(c) && c != U' ' && c != U'-' && c != U'_' && c != U'.') c = U'_';
    // White space and full stops are trimmed until neither is left at an end, so " . . " is empty too.
    const auto trimmable = [](char32_t c) { return c == U'.' || platform::unicode::is_space(c); };
    std::size_t begin = 0, end = kept.size();
    while (begin < end && trimmable(kept[begin])) ++begin;
    while (end > begin && trimmable(kept[end - 1])) --end;
    const std::string result = base::unicode::encode(std::u32string_view(kept).substr(begin, end - begin));
    return result.empty() ? std::string("source") : result;
}

std::string record_name_part(std::string_view head, std::string_view part, std::string_view tail) {
    // ".4294967295-99999.tmp" and " (999)", with a few to spare.
    constexpr std::size_t room_kept = 32;
    return platform::part_to_fit(head, part, tail, platform::longest_name - room_kept);
}

std::optional<std::string> relative_path_escaped(const fs::path& root, const fs::path& path) {
    return base::relative_text(path, root, base::NameForm::recorded);
}

std::optional<std::string> relative_path_bytes(const fs::path& root, const fs::path& path) {
    return base::relative_text(path, root);
}

}  // namespace reelwarden::reports
