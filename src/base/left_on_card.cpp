/*
 * Turns the lists in LeftOnCard into the sentences shown to people. Files without a known kind are
 * grouped by extension; files outside the layout or linking out are grouped by folder below the
 * source's root. left_on_card_text joins those groups into one sentence, while unread_folders_text
 * reports separately the places that could not be read, as they have no file count.
 */
#include "base/left_on_card.h"

#include <algorithm>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/count_text.h"
#include "base/escaped_name.h"
#include "base/path_text.h"
#include "base/text.h"
#include "base/utf8_path.h"

namespace reelwarden::base {
namespace {

std::string extension_key(const std::filesystem::path& file) {
    const std::string name = utf8_path(file.filename());
    const auto dot = name.rfind('.');
    // A leading dot alone makes no extension, so ".profile" counts as having none; "a.tar.gz"
    // gives "GZ", and "name." gives the same empty key as a name without a dot.
    if (dot == std::string::npos || dot == 0) return {};
    return text::ascii_upper(std::string_view(name).substr(dot + 1));
}

std::vector<std::string> extension_parts(std::span<const std::filesystem::path> files) {
    std::vector<std::string> parts;
    for (const auto& [extension, count] : extension_counts(files))
        parts.push_back(extension.empty() ? fmt::format("{} without extension", format_count(count))
                                          : fmt::format("{} {}", format_count(count), escaped_name(extension)));
    return parts;
}

// The folders with the most files first; past the third, the rest in one part.
std::vector<std::string> folder_parts(std::span<const std::filesystem::path> files, const std::filesystem::path& root) {
    std::map<std::string, std::uint64_t> by_folder;
    for (const std::filesystem::path& file : files) ++by_folder[path_below(file.parent_path(), root)];
    std::vector<std::pair<std::string, std::uint64_t>> folders(by_folder.begin(), by_folder.end());
    // The map hands the folders over in name order and the stable sort keeps that order among
    // equal counts, so the same files give the same text.
    std::ranges::stable_sort(folders, [](const auto& a, const auto& b) { return a.second > b.second; });
    constexpr std::size_t named = 3;
    std::vector<std::string> parts;
    std::uint64_t rest = 0;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const auto& [folder, count] = folders[i];
        // Folders are merged only from five on. With four, the fourth is named as well, since
        // merging it would save nothing; with five, three are named and the last two are summed,
        // so "other folders" stands for at least two.
        if (i >= named && folders.size() > named + 1) {
            rest += count;
            continue;
        }
        parts.push_back(folder.empty() ? fmt::format("{} in the top folder", format_count(count))
                                       : fmt::format("{} in {}", format_count(count), escaped_name(folder)));
    }
    if (rest != 0) parts.push_back(fmt::format("{} in {} other folders", format_count(rest), folders.size() - named));
    return parts;
}

}  // namespace

ExtensionCounts extension_counts(std::span<const std::filesystem::path> files) {
    ExtensionCounts counts;
    for (const std::filesystem::path& file : files) ++counts[extension_key(file)];
    return counts;
}

std::string path_below(const std::filesystem::path& path, const std::filesystem::path& root) {
    return relative_text(path, root).value_or(utf8_path(path));
}

std::string unread_place(const UnreadFolder& unread, const std::filesystem::path& root) {
    const std::string folder = path_below(unread.path, root);
    if (unread.name.empty()) return folder;
    // An entry directly in the root has an empty folder text, so its name stands alone without a
    // leading slash.
    return folder.empty() ? unread.name : folder + '/' + unread.name;
}

std::string files_stay_text(const LeftOnCard& left, std::string_view source) {
    return fmt::format("{} {} on {}", files_count_text(left.size()), left.size() == 1 ? "stays" : "stay", source);
}

// Collects the reasons that have files, in a fixed order, and words one reason differently from
// several. With two: "3 files stay on A001: 2 as no photo, video or audio (2 CTG), 1 outside the
// camera's folders (1 in AUDIO)". The counts add up to the total because size() sums the same
// three lists.
std::string left_on_card_text(const LeftOnCard& left, const std::filesystem::path& root, std::string_view source) {
    struct Reason {
        std::uint64_t count;
        std::string_view why;
        std::vector<std::string> parts;
    };
    std::vector<Reason> reasons;
    if (!left.without_kind.empty())
        reasons.push_back(
            {left.without_kind.size(), "as no photo, video or audio", extension_parts(left.without_kind)});
    if (!left.outside_layout.empty())
        reasons.push_back(
            {left.outside_layout.size(), "outside the camera's folders", folder_parts(left.outside_layout, root)});
    if (!left.leading_out.empty())
        reasons.push_back({left.leading_out.size(), "linking out of the card", folder_parts(left.leading_out, root)});
    // Unread folders alone give no text here, as they are not among the reasons.
    if (reasons.empty()) return {};
    const std::string stay = files_stay_text(left, source);
    if (reasons.size() == 1) return fmt::format("{}, {}: {}", stay, reasons[0].why, fmt::join(reasons[0].parts, ", "));
    std::vector<std::string> each;
    for (const Reason& reason : reasons)
        each.push_back(
            fmt::format("{} {} ({})", format_count(reason.count), reason.why, fmt::join(reason.parts, ", ")));
    return fmt::format("{}: {}", stay, fmt::join(each, ", "));
}

std::string unread_folders_text(const LeftOnCard& left, const std::filesystem::path& root) {
    std::vector<std::string> lines;
    // The message comes from the system and is inserted as it is; only the place is escaped.
    for (const UnreadFolder& folder : left.unread)
        lines.push_back(fmt::format("{} can't be read: {}. {}", escaped_name(unread_place(folder, root)),
                                    folder.message, folder.file ? "It is not copied." : "Its files are not copied."));
    return fmt::format("{}", fmt::join(lines, " "));
}

}  // namespace reelwarden::base
