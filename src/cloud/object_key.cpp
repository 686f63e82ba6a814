#include "cloud/object_key.h"

#include "base/stored_text.h"
#include "reports/log_text.h"

namespace reelwarden::cloud {

// A name holds no NUL, so the stored form's escapes are exactly these.
std::string percent_escaped_name(std::string_view bytes) { return base::percent_escaped(bytes); }

std::optional<std::string> percent_unescaped_name(std::string_view text) { return base::percent_unescaped(text); }

std::optional<std::string> object_key_below(const std::filesystem::path& root, const std::filesystem::path& path) {
    const auto relative = reports::relative_path_bytes(root, path);
    if (!relative) return std::nullopt;
    // Per name, each once: the "/" between them is never escaped.
    std::string key;
    std::string_view rest = *relative;
    for (;;) {
        const std::size_t slash = rest.find('/');
        key += percent_escaped_name(rest.substr(0, slash));
        if (slash == std::string_view::npos) break;
        key += '/';
        rest.remove_prefix(slash + 1);
    }
    return key;
}

}  // namespace reelwarden::cloud
