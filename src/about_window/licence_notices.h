#pragma once
// The licence list compiled into the program: for each licence its texts and the components (Debian
// source package and upstream version) that carry each text, and the toolkit's own packages.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace reelwarden::about_window {

struct LicenceText {
    std::string text;
    std::vector<std::string> components;  // "<name> <version>"
    bool operator==(const LicenceText&) const = default;
};

struct Licence {
    std::string id;    // SPDX expression
    std::string name;  // full name
    std::vector<LicenceText> texts;
    bool operator==(const Licence&) const = default;
};

struct LicenceNotices {
    std::vector<Licence> licences;
    std::vector<std::string> toolkit_components;  // key "qt"
    bool operator==(const LicenceNotices&) const = default;
};

// The message of a load failure starts with this path.
inline constexpr std::string_view licence_list_name = "resources/licenses/components.json";

// Reads a document: syntax errors name line and column, key errors the key and its place
// ("licences[2].texts[0]"). Unknown keys are skipped, repeated known keys refused.
std::expected<LicenceNotices, std::string> parse_licence_notices(std::string_view document);

// The embedded list, parsed on the first call; a broken list ends the program with its message.
const LicenceNotices& load_licence_notices();

// The part of a component string before its first blank: its name.
std::string_view component_name(std::string_view component);

}  // namespace reelwarden::about_window
