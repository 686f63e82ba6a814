#pragma once
// A path kept as its text alone. std::filesystem::path also keeps every component as a path of its own,
// several hundred bytes for a deep one, which adds up over the tens of thousands of files of a plan.
#include <compare>
#include <filesystem>
#include <ostream>
#include <string>
#include "base/utf8_path.h"

namespace reelwarden {

class CompactPath {
public:
    CompactPath() = default;
    CompactPath(const std::filesystem::path& path) : text_(utf8_path(path)) {}
    CompactPath(const char* text) : text_(text) {}
    CompactPath(std::string text) : text_(std::move(text)) {}

    operator std::filesystem::path() const { return path_from_utf8(text_); }
    std::filesystem::path path() const { return path_from_utf8(text_); }
    const std::string& native() const { return text_; }
    const char* c_str() const { return text_.c_str(); }
    std::string string() const { return text_; }
    bool empty() const { return text_.empty(); }

    std::filesystem::path parent_path() const { return path().parent_path(); }
    bool has_parent_path() const { return path().has_parent_path(); }
    std::filesystem::path filename() const { return path().filename(); }
    std::filesystem::path extension() const { return path().extension(); }
    std::filesystem::path lexically_relative(const std::filesystem::path& base) const {
        return path().lexically_relative(base);
    }

    // As paths compare: component by component.
    friend bool operator==(const CompactPath& a, const CompactPath& b) { return a.path() == b.path(); }
    friend bool operator==(const CompactPath& a, const std::filesystem::path& b) { return a.path() == b; }
    friend bool operator==(const CompactPath& a, const char* b) { return a.path() == std::filesystem::path(b); }
    friend std::strong_ordering operator<=>(const CompactPath& a, const CompactPath& b) {
        return a.path().compare(b.path()) <=> 0;
    }
    friend std::filesystem::path operator/(const CompactPath& a, const std::filesystem::path& b) {
        return a.path() / b;
    }
    friend std::ostream& operator<<(std::ostream& out, const CompactPath& p) { return out << p.path(); }

private:
    std::string text_;
};

}  // namespace reelwarden
