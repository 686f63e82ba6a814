#include "reports/log_text.h"

#include <cstdint>

#include "base/escaped_name.h"
#include "base/unicode.h"
#include "base/utf8_path.h"
#include "platform/unicode_case.h"

namespace reelwarden::reports {
namespace fs = std::filesystem;

std::string sanitize_name_part(std::string_view name) {
    std::u32string kept = base::unicode::decode(name);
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

namespace {

enum class NameForm : std::uint8_t { escaped, bytes };

std::string component_text(const fs::path& component, NameForm form) {
    return form == NameForm::escaped ? base::escaped_path(component) : base::utf8_path(component);
}

std::optional<std::string> relative_path(const fs::path& root, const fs::path& path, NameForm form) {
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r) {
        if (r->empty()) continue;  // a trailing separator of the root
        while (p != path.end() && p->empty()) ++p;
        if (p == path.end() || *p != *r) return std::nullopt;
        ++p;
    }
    std::string out;
    for (; p != path.end(); ++p) {
        if (p->empty()) continue;
        if (!out.empty()) out += '/';
        out += component_text(*p, form);
    }
    return out;
}

}  // namespace

std::optional<std::string> relative_path_escaped(const fs::path& root, const fs::path& path) {
    return relative_path(root, path, NameForm::escaped);
}

std::optional<std::string> relative_path_bytes(const fs::path& root, const fs::path& path) {
    return relative_path(root, path, NameForm::bytes);
}

}  // namespace reelwarden::reports
