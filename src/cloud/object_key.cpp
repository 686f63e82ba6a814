#include "cloud/object_key.h"

#include "base/stored_text.h"
#include "reports/log_text.h"

namespace reelwarden::cloud {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// A name holds no NUL, so the stored form's escapes are exactly these.
std::string escaped_name(std::string_view bytes) { return base::percent_escaped(bytes); }

std::optional<std::string> unescaped_name(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::optional<std::string> object_key_below(const std::filesystem::path& root, const std::filesystem::path& path) {
    const auto relative = reports::relative_path_bytes(root, path);
    if (!relative) return std::nullopt;
    // Per name, each once: the "/" between them is never escaped.
    std::string key;
    std::string_view rest = *relative;
    for (;;) {
        const std::size_t slash = rest.find('/');
        key += escaped_name(rest.substr(0, slash));
        if (slash == std::string_view::npos) break;
        key += '/';
        rest.remove_prefix(slash + 1);
    }
    return key;
}

}  // namespace reelwarden::cloud
