/*
 * Compares two paths by walking both texts in step, without building path objects. Components
 * splits off the prefix, the root and a leading "." when constructed, then hands out names one at
 * a time; same_path_text compares those opening parts first and the names after. One template
 * serves both the byte and the UTF-16 overload.
 */
#include "settings/stored_path.h"

#include "base/ascii.h"

namespace reelwarden::settings {
namespace {

template <typename Char>
bool is_separator(Char c) {
    return c == '/' || c == '\\';
}

// Walks a path's components without copying: an optional prefix, the root, then the names. The text is
// the system's own form of a path: bytes on Linux, UTF-16 on Windows.
template <typename Char>
class Components {
public:
    using View = std::basic_string_view<Char>;
    // The order matters: the prefix must go first, so that the root is looked for behind it, as in
    // "C:\a".
    explicit Components(View text) : rest_(text) {
        prefix_ = take_prefix();
        if (!rest_.empty() && is_separator(rest_.front())) {
            rooted_ = true;
            skip_separators();
        } else if (rest_.starts_with('.') && (rest_.size() == 1 || is_separator(rest_[1]))) {
            // So "./a" and "a" differ, while "a/./b" and "a/b" are equal. A name such as ".cache"
            // is not touched, since no separator follows its dot.
            leading_dot_ = true;  // "./a" keeps its "." as the first component
            rest_.remove_prefix(1);
        }
    }

    View prefix() const { return prefix_; }
    bool rooted() const { return rooted_; }
    bool leading_dot() const { return leading_dot_; }

    // The next name, or an empty view at the end; empty names and "." never come out.
    View next() {
        for (;;) {
            skip_separators();
            if (rest_.empty()) return {};
            std::size_t end = 0;
            while (end < rest_.size() && !is_separator(rest_[end])) ++end;
            const View name = rest_.substr(0, end);
            rest_.remove_prefix(end);
            if (name.size() != 1 || name[0] != '.') return name;
        }
    }

private:
    // A drive letter ("C:"), or a share or device prefix ("\\server\share", "\\?\", "\\.\").
    View take_prefix() {
        if (rest_.size() >= 2 && base::ascii::is_letter(rest_[0]) && rest_[1] == ':') {
            const View drive = rest_.substr(0, 2);
            rest_.remove_prefix(2);
            return drive;
        }
        if (rest_.size() >= 3 && rest_[0] == '\\' && rest_[1] == '\\') {
            std::size_t end = 2;
            if (rest_[2] == '?' || rest_[2] == '.') {
                end = 3;
            } else {
                // For "\\server\share\dir" the first pass ends behind "server" and steps over one
                // separator, the second ends behind "share", giving a prefix of 14 characters. The
                // separator after it stays in the text and is then read as the root.
                for (int part = 0; part < 2 && end <= rest_.size(); ++part) {
                    while (end < rest_.size() && !is_separator(rest_[end])) ++end;
                    if (part == 0 && end < rest_.size()) ++end;
                }
            }
            const View prefix = rest_.substr(0, end);
            rest_.remove_prefix(end);
            return prefix;
        }
        return {};
    }

    void skip_separators() {
        while (!rest_.empty() && is_separator(rest_.front())) rest_.remove_prefix(1);
    }

    View rest_;
    View prefix_;
    bool rooted_ = false;
    bool leading_dot_ = false;
};

template <typename Char>
bool same_prefix(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    if (a.size() != b.size()) return false;
    // Only a drive prefix is two characters long with a colon, so "c:" equals "C:". Other prefixes
    // must match character by character, except that either separator matches the other.
    if (a.size() == 2 && a[1] == ':') return base::ascii::lower(a[0]) == base::ascii::lower(b[0]) && b[1] == ':';
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && !(is_separator(a[i]) && is_separator(b[i]))) return false;
    return true;
}

template <typename Char>
bool same_path_text(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    Components<Char> left(a), right(b);
    if (!same_prefix(left.prefix(), right.prefix()) || left.rooted() != right.rooted() ||
        left.leading_dot() != right.leading_dot())
        return false;
    for (;;) {
        const auto x = left.next(), y = right.next();
        // Also catches a path that ends early: for "a" and "a/b" the second round compares an
        // empty view with "b".
        if (x != y) return false;
        if (x.empty()) return true;
    }
}

}  // namespace

bool StoredPath::same_path(std::string_view a, std::string_view b) { return same_path_text(a, b); }

bool StoredPath::same_path(std::wstring_view a, std::wstring_view b) { return same_path_text(a, b); }

}  // namespace reelwarden::settings
