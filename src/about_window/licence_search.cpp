/*
 * Filters the licence entries by a search text and shapes them for display. licence_rows
 * lower-cases the needle once, tests every entry against it and puts a heading on the first
 * visible row of a kind. licence_detail prepares a single entry and does not depend on the search.
 * Needle and fields pass through the same lower-casing, which is what makes them comparable.
 */
#include "about_window/licence_search.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "about_window/reflow.h"
#include "base/text.h"
#include "platform/unicode_case.h"

namespace reelwarden::about_window {
namespace {

// Lower case for matching; the capital I with dot becomes two characters, as full case mapping has it.
std::string search_lower(std::string_view text) {
    // The text is cut at each U+0130, which is two bytes in UTF-8, hence the step of 2. The pieces
    // between are lowered normally and each cut is replaced by "i" and a combining dot.
    std::string out;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find("\u0130", start)) != std::string_view::npos; start = at + 2) {
        out += platform::unicode::to_lower(text.substr(start, at - start));
        out += "i\u0307";
    }
    out += platform::unicode::to_lower(text.substr(start));
    return out;
}

// Fields are searched one by one, so a needle cannot match across two of them. The licence text,
// description and note are not searched.
bool matches(const LicenceEntry& entry, const std::string& needle) {
    if (needle.empty()) return true;
    auto has = [&](std::string_view field) { return search_lower(field).find(needle) != std::string::npos; };
    if (has(entry.name) || has(entry.licence) || has(entry.title)) return true;
    return std::any_of(entry.components.begin(), entry.components.end(), has);
}

std::string heading_of(LicenceEntryKind kind, const LicenceNotices& notices) {
    switch (kind) {
        case LicenceEntryKind::Application: return "Application";
        case LicenceEntryKind::Tool: return "Tools";  // ExifTool and FFmpeg are often the system's own
        case LicenceEntryKind::Toolkit: return "Interface toolkit";
        case LicenceEntryKind::ComponentLicence: {
            // Counted over the whole list, so the number stays the same when a search hides some
            // of the rows.
            const std::size_t n = distinct_component_count(notices);
            return fmt::format("{} \u00B7 {} {}", libraries_label, n, packages_word(n));
        }
    }
    return {};
}

}  // namespace

std::string licence_search_needle(std::string_view search_text) { return search_lower(base::text::trim(search_text)); }

std::size_t distinct_component_count(const LicenceNotices& notices) {
    std::vector<std::string_view> all;
    for (const Licence& licence : notices.licences)
        for (const LicenceText& text : licence.texts)
            all.insert(all.end(), text.components.begin(), text.components.end());
    // std::unique drops only neighbouring repeats, so the list has to be sorted first. The version
    // is part of the string: one package in two versions counts twice, the same version under two
    // licences once.
    std::sort(all.begin(), all.end());
    return static_cast<std::size_t>(std::unique(all.begin(), all.end()) - all.begin());
}

std::vector<LicenceListRow> licence_rows(const std::vector<LicenceEntry>& entries, const LicenceNotices& notices,
                                         std::string_view search_text) {
    const std::string needle = licence_search_needle(search_text);
    std::vector<LicenceListRow> rows;
    std::optional<LicenceEntryKind> last_kind;
    for (const LicenceEntry& entry : entries) {
        if (!matches(entry, needle)) continue;
        LicenceListRow row{.id = entry.id, .licence = entry.licence, .name = entry.name};
        if (entry.component_count) row.count = std::to_string(*entry.component_count);
        // `last_kind` starts empty and changes only for matching entries, so the heading lands on
        // the first visible row even if earlier ones are filtered out. Entries of a kind must be
        // adjacent, or its heading would repeat.
        if (last_kind != entry.kind) row.heading = heading_of(entry.kind, notices);
        last_kind = entry.kind;
        rows.push_back(std::move(row));
    }
    return rows;
}

LicenceDetail licence_detail(const LicenceEntry& entry, bool show_all_components) {
    const std::size_t count = entry.components.size();
    // With 11 components, 8 are shown and `more_count` is 3; when all are asked for, 11 are shown
    // and it is 0. With 5, `all_components_shown` stays false either way.
    const std::size_t shown = show_all_components ? count : std::min(count, shown_components_limit);
    return LicenceDetail{
        .variant = entry.variant,
        .title = entry.title,
        .description = entry.description,
        .components = std::vector<std::string>(entry.components.begin(), entry.components.begin() + shown),
        .more_count = count - shown,
        .all_components_shown = show_all_components && count > shown_components_limit,
        .text = reflow_licence_text(entry.text),
        .note = entry.note,
    };
}

}  // namespace reelwarden::about_window
