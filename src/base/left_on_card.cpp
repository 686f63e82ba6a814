#include "base/left_on_card.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <vector>

#include "base/count_text.h"
#include "base/text.h"
#include "base/utf8_path.h"

namespace reelwarden::base {
namespace {

std::string extension_key(const std::filesystem::path& file) {
    const std::string name = utf8_path(file.filename());
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return {};
    std::string extension = name.substr(dot + 1);
    for (char& c : extension)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return extension;
}

}  // namespace

LeftOnCard left_on_card_counts(std::span<const std::filesystem::path> files) {
    LeftOnCard left;
    for (const std::filesystem::path& file : files) ++left[extension_key(file)];
    return left;
}

std::string left_on_card_text(const LeftOnCard& left, std::string_view source) {
    std::uint64_t total = 0;
    std::vector<std::string> parts;
    for (const auto& [extension, count] : left) {
        total += count;
        parts.push_back(extension.empty() ? fmt::format("{} without extension", format_count(count))
                                          : fmt::format("{} {}", format_count(count), text::to_display(extension)));
    }
    if (total == 0) return {};
    return fmt::format("{} {} on {}, as no photo, video or audio: {}", files_count_text(total),
                       total == 1 ? "stays" : "stay", source, fmt::join(parts, ", "));
}

}  // namespace reelwarden::base
