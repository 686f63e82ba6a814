#include "settings/stored_path.h"

namespace reelwarden {
namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Walks a path's components without copying: an optional prefix, the root, then the names.
class Components {
public:
    explicit Components(std::string_view text) : rest_(text) {
        prefix_ = take_prefix();
        if (!rest_.empty() && is_separator(rest_.front())) {
            rooted_ = true;
            skip_separators();
        } else if (rest_.starts_with('.') && (rest_.size() == 1 || is_separator(rest_[1]))) {
            leading_dot_ = true;  // "./a" keeps its "." as the first component
            rest_.remove_prefix(1);
        }
    }

    std::string_view prefix() const { return prefix_; }
    bool rooted() const { return rooted_; }
    bool leading_dot() const { return leading_dot_; }

    // The next name, or an empty view at the end; empty names and "." never come out.
    std::string_view next() {
        for (;;) {
            skip_separators();
            if (rest_.empty()) return {};
            std::size_t end = 0;
            while (end < rest_.size() && !is_separator(rest_[end])) ++end;
            const std::string_view name = rest_.substr(0, end);
            rest_.remove_prefix(end);
            if (name != ".") return name;
        }
    }

private:
    // A drive letter ("C:"), or a share or device prefix ("\\server\share", "\\?\", "\\.\").
    std::string_view take_prefix() {
        if (rest_.size() >= 2 && is_letter(rest_[0]) && rest_[1] == ':') {
            const std::string_view drive = rest_.substr(0, 2);
            rest_.remove_prefix(2);
            return drive;
        }
        if (rest_.size() >= 3 && rest_[0] == '\\' && rest_[1] == '\\') {
            std::size_t end = 2;
            if (rest_[2] == '?' || rest_[2] == '.') {
                end = 3;
            } else {
                for (int part = 0; part < 2 && end <= rest_.size(); ++part) {
                    while (end < rest_.size() && !is_separator(rest_[end])) ++end;
                    if (part == 0 && end < rest_.size()) ++end;
                }
            }
            const std::string_view prefix = rest_.substr(0, end);
            rest_.remove_prefix(end);
            return prefix;
        }
        return {};
    }

    void skip_separators() {
        while (!rest_.empty() && is_separator(rest_.front())) rest_.remove_prefix(1);
    }

    std::string_view rest_;
    std::string_view prefix_;
    bool rooted_ = false;
    bool leading_dot_ = false;
};

bool same_prefix(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.size() == 2 && a[1] == ':') return lower(a[0]) == lower(b[0]) && b[1] == ':';
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && !(is_separator(a[i]) && is_separator(b[i]))) return false;
    return true;
}

}  // namespace

bool StoredPath::same_path(std::string_view a, std::string_view b) {
    Components left(a), right(b);
    if (!same_prefix(left.prefix(), right.prefix()) || left.rooted() != right.rooted() ||
        left.leading_dot() != right.leading_dot())
        return false;
    for (;;) {
        const std::string_view x = left.next(), y = right.next();
        if (x != y) return false;
        if (x.empty()) return true;
    }
}

}  // namespace reelwarden
