#pragma once
// File patterns and skip rules: the "Do not copy files" and "Ignore folders" lists of a media template,
// and the name patterns shared with the volume-label test. Pure computation; no disk access.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plan/plan.h"
#include "settings/templates.h"

namespace reelwarden::plan::glob {

// True when the whole name matches; '*' matches any run, case is ignored, '?' and brackets are literal.
bool glob_match(std::string_view pattern, std::string_view name);

// One "Ignore folders" rule: a folder-name pattern, optionally only while the folder holds fewer bytes.
struct SkipRule {
    std::string name;
    std::optional<std::uint64_t> limit;
    bool operator==(const SkipRule&) const = default;
};

// The rules in text order, or the first error's text.
std::expected<std::vector<SkipRule>, std::string> skip_rules_parse(std::string_view text);

// The files that no skip list of their kind's template drops, in their order. A template whose folder
// rules do not parse skips by its file patterns only.
std::vector<plan::ScannedFile> apply_skip_rules(std::vector<plan::ScannedFile> files,
                                                const std::filesystem::path& source_root,
                                                const settings::MediaTemplates& templates);

}  // namespace reelwarden::plan::glob
