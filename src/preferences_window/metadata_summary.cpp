#include "preferences_window/metadata_summary.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "base/text.h"
#include "base/unicode.h"
#include "xmp/metadata_template.h"

namespace reelwarden::preferences_window {
namespace {

constexpr std::size_t longest_whole_path = 60;

std::vector<std::string_view> split_at_separators(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '/' || text[i] == '\\') {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

}  // namespace

std::string template_fields_summary(const std::map<std::string, std::string>& fields) {
    const auto set = std::ranges::count_if(xmp::TEMPLATE_FIELDS, [&](const xmp::TemplateField& field) {
        const auto found = fields.find(std::string(field.key));
        return found != fields.end() && !base::text::trim(found->second).empty();
    });
    if (set == 0) return "No fields set";
    if (set == 1) return "1 field set";
    return fmt::format("{} fields set", set);
}

RecentValuesSummary recent_values_summary(const settings::RecentValues& recent) {
    std::size_t total = 0;
    std::size_t fields = 0;
    for (const auto& [key, values] : recent) {
        total += values.size();
        if (!values.empty()) ++fields;
    }
    if (total == 0) return {false, "No recent values"};
    if (total == 1) return {true, "1 recent value"};
    return {true, fmt::format("{} recent values across {} {}", total, fields, fields == 1 ? "field" : "fields")};
}

std::string shortened_path_text(std::string_view path) {
    if (base::unicode::decode(path).size() <= longest_whole_path) return std::string(path);
    const bool backslashes = path.find('\\') != std::string_view::npos && path.find('/') == std::string_view::npos;
    const std::string_view separator = backslashes ? "\\" : "/";
    const std::vector<std::string_view> parts = split_at_separators(path);
    const std::size_t n = parts.size();
    const auto bundle = std::ranges::find_if(parts, [](std::string_view part) { return part.ends_with(".app"); });
    std::size_t keep = 3;
    if (bundle != parts.end()) {
        keep = static_cast<std::size_t>(bundle - parts.begin()) + 1;
        if (keep + 1 >= n) return std::string(path);
    } else if (n <= 4) {
        return std::string(path);
    }
    std::string shortened;
    for (std::size_t i = 0; i < keep; ++i) {
        if (i > 0) shortened += separator;
        shortened += parts[i];
    }
    return fmt::format("{0}{1}…{1}{2}", shortened, separator, parts.back());
}

}  // namespace reelwarden::preferences_window
