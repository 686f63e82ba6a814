/*
 * Decides which scanned files a media template leaves out. The semicolon lists are cut into
 * pieces; file pieces are matched against a name or extension, folder pieces are parsed into rules
 * with an optional size limit. apply_skip_rules first adds up the size of every folder below the
 * source root, then tests each file against the lists of its own media type. The totals have to be
 * complete before the first file is judged, because a limit looks at the whole folder.
 */
#include "plan/glob.h"

#include <array>
#include <charconv>
#include <fmt/format.h>
#include <limits>
#include <unordered_map>

#include "base/media_type.h"
#include "base/text.h"
#include "base/unicode.h"
#include "base/utf8_path.h"
#include "platform/unicode_case.h"

namespace reelwarden::plan::glob {
namespace {

std::vector<std::string_view> pieces_of(std::string_view list) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0; start <= list.size();) {
        // Without a further ';' the piece runs to the end of the list; `start` then becomes size +
        // 1, which ends the loop.
        const std::size_t end = std::min(list.find(';', start), list.size());
        if (const std::string_view piece = base::text::trim(list.substr(start, end - start)); !piece.empty())
            pieces.push_back(piece);
        start = end + 1;
    }
    return pieces;
}

// Expects upper case, which parse_size provides. Units are decimal, and a bare number means bytes;
// "MIB" is refused.
std::optional<std::uint64_t> unit_bytes(std::string_view unit) {
    if (unit.empty() || unit == "B") return 1;
    if (unit == "KB") return 1'000;
    if (unit == "MB") return 1'000'000;
    if (unit == "GB") return 1'000'000'000;
    return std::nullopt;
}

std::optional<std::uint64_t> parse_size(std::string_view size) {
    const std::string upper = base::text::ascii_upper(size);
    const std::size_t number_end = std::min(upper.find_first_not_of("0123456789."), upper.size());
    const std::string_view number(upper.data(), number_end);
    // At least one digit and at most one dot: ".", "MB" and "1.2.3" are refused. A minus sign is
    // not among the accepted characters, so "-5MB" leaves an empty number and fails here too.
    if (number.find_first_of("0123456789") == std::string_view::npos || number.find('.') != number.rfind('.'))
        return std::nullopt;
    double value = 0;
    if (std::from_chars(number.data(), number.data() + number.size(), value).ptr != number.data() + number.size())
        return std::nullopt;
    const auto unit = unit_bytes(base::text::trim(std::string_view(upper).substr(number_end)));
    if (!unit) return std::nullopt;
    // "1.5 gb" arrives as 1.5 and "GB" and gives 1,500,000,000. A fraction of a byte is cut off by
    // the cast below.
    const double bytes = value * static_cast<double>(*unit);
    // 2^64 as a double; anything at or above it saturates.
    if (bytes >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(bytes);
}

// The components of `path` below `root`, ignoring empty and "." parts; nothing when it is not below it.
std::optional<std::vector<std::string>> components_below(const std::filesystem::path& path,
                                                         const std::filesystem::path& root) {
    const auto parts = [](const std::filesystem::path& p) {
        std::vector<std::string> out;
        for (const auto& part : p)
            if (!part.empty() && part != ".") out.push_back(base::utf8_path(part));
        return out;
    };
    const std::vector<std::string> full = parts(path), base = parts(root);
    // Whole components are compared, so /card/DCIM2 is not below /card/DCIM. The size test goes
    // first because std::equal reads as many parts of `full` as `base` has.
    if (full.size() < base.size() || !std::equal(base.begin(), base.end(), full.begin())) return std::nullopt;
    return std::vector<std::string>(full.begin() + static_cast<std::ptrdiff_t>(base.size()), full.end());
}

std::string folder_key(const std::vector<std::string>& components, std::size_t count) {
    std::string key;
    // The NUL after each component keeps different paths apart: without it, "ab" / "c" and "a" /
    // "bc" would share one key and one total.
    for (std::size_t i = 0; i < count; ++i) key.append(components[i]).push_back('\0');
    return key;
}

bool skipped_by_file_patterns(const plan::ScannedFile& file, std::string_view skip_files) {
    const std::string name = file.ext.empty() ? file.stem : file.stem + "." + file.ext;
    for (std::string_view piece : pieces_of(skip_files)) {
        // ".thm" is compared with the extension alone, while ".thm*" or "*.thm" is a pattern for
        // the whole name.
        const bool extension_rule = piece.front() == '.' && piece.find('*') == std::string_view::npos;
        if (extension_rule ? base::text::equal_ignoring_ascii_case(piece.substr(1), file.ext) : glob_match(piece, name))
            return true;
    }
    return false;
}

}  // namespace

// Walks both strings once and falls back to the latest '*' on a mismatch, letting it take one more
// character. "a*bc" on "abbc": the star first takes nothing, 'b' matches, 'c' fails on the second
// 'b'; the star then takes the first 'b', and "bc" matches the rest. Both sides are lower-cased
// and decoded first, so a step is one code point, not one byte.
bool glob_match(std::string_view pattern_text, std::string_view name_text) {
    const std::u32string pattern = base::unicode::decode(platform::unicode::to_lower(pattern_text));
    const std::u32string name = base::unicode::decode(platform::unicode::to_lower(name_text));
    std::size_t p = 0, n = 0;
    std::optional<std::size_t> star;
    std::size_t star_name = 0;
    while (n < name.size()) {
        // Tested before the plain comparison, so a '*' in the pattern stays a wildcard even where
        // the name has a '*' too.
        if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            star_name = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (star) {
            // Only the latest star needs retrying: whatever an earlier one could take more of,
            // this one can take as well.
            p = *star + 1;
            n = ++star_name;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') ++p;
    return p == pattern.size();
}

// "THMB < 2MB; Trash" gives THMB with a limit of 2,000,000 and Trash with none. The first faulty
// piece discards the rules already read.
std::expected<std::vector<SkipRule>, std::string> skip_rules_parse(std::string_view text) {
    std::vector<SkipRule> rules;
    for (std::string_view piece : pieces_of(text)) {
        const std::size_t less = piece.find('<');
        if (less == std::string_view::npos) {
            rules.push_back({std::string(piece), std::nullopt});
            continue;
        }
        const std::string_view name = base::text::trim(piece.substr(0, less));
        if (name.empty()) return std::unexpected(fmt::format("\u201C{}\u201D needs a folder name before '<'", piece));
        const std::string_view size = base::text::trim(piece.substr(less + 1));
        const auto limit = parse_size(size);
        if (!limit) return std::unexpected(fmt::format("\u201C{}\u201D isn't a size (e.g. 2MB)", size));
        rules.push_back({std::string(name), limit});
    }
    return rules;
}

std::vector<plan::ScannedFile> apply_skip_rules(std::vector<plan::ScannedFile> files,
                                                const std::filesystem::path& source_root,
                                                const settings::MediaTemplates& templates) {
    // Folder totals first, over every listed file, so a size limit sees the folder as the card holds it.
    std::vector<std::optional<std::vector<std::string>>> folders;
    // Stays parallel to `files`: the second loop looks up a file's folders by the same index, so
    // each file adds one entry, even an empty one when it lies outside the source root.
    folders.reserve(files.size());
    std::unordered_map<std::string, std::uint64_t> totals;
    for (const plan::ScannedFile& file : files) {
        auto below = components_below(file.path, source_root);
        if (below && !below->empty()) below->pop_back();  // the file's own name
        // A file counts towards each folder above it: DCIM/100/a.jpg adds its size to DCIM and to
        // DCIM/100.
        if (below)
            for (std::size_t depth = 1; depth <= below->size(); ++depth) totals[folder_key(*below, depth)] += file.size;
        folders.push_back(std::move(below));
    }
    std::array<std::vector<SkipRule>, base::all_media_types.size()> rules;
    for (const base::MediaType type : base::all_media_types)
        if (auto parsed = skip_rules_parse(base::of_type(templates, type).skip_folders))
            rules[base::media_type_place(type)] = std::move(*parsed);

    // Tests every folder from the root down, so a rule on DCIM also drops the files in DCIM/100.
    // The rules are those of the file's own media type, so one folder can lose its photos and keep
    // its videos.
    const auto skipped_by_folder_rules = [&](const std::vector<std::string>& folder, base::MediaKind kind) {
        for (std::size_t depth = 1; depth <= folder.size(); ++depth) {
            for (const SkipRule& rule : rules[base::media_type_place(base::media_type_of(kind))]) {
                if (!glob_match(rule.name, folder[depth - 1])) continue;
                if (!rule.limit) return true;
                const auto total = totals.find(folder_key(folder, depth));
                // The limit itself is not below the limit: a folder of exactly 2,000,000 bytes
                // stays under "<2MB", and "<0" drops nothing. The total covers files of all types,
                // including those that the file patterns drop.
                if ((total == totals.end() ? 0 : total->second) < *rule.limit) return true;
            }
        }
        return false;
    };

    std::vector<plan::ScannedFile> kept;
    kept.reserve(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        plan::ScannedFile& file = files[i];
        if (skipped_by_file_patterns(file, base::of_type(templates, base::media_type_of(file.kind)).skip_files))
            continue;
        if (folders[i] && skipped_by_folder_rules(*folders[i], file.kind)) continue;
        // Moved only after both tests have read the file; `files` is this function's own copy.
        kept.push_back(std::move(file));
    }
    return kept;
}

}  // namespace reelwarden::plan::glob
