#pragma once
// A path kept as its text alone, in one buffer that copies share. std::filesystem::path also keeps every
// component as a path of its own, several hundred bytes for a deep one; and a plan, its run and its summary
// each hold the same paths of tens of thousands of files, which would otherwise be so many copies.
#include <atomic>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "base/utf8_path.h"

namespace reelwarden::base {

class CompactPath {
public:
    CompactPath() = default;
    CompactPath(const std::filesystem::path& path) : CompactPath(std::string_view(utf8_path(path))) {}
    CompactPath(const char* text) : CompactPath(std::string_view(text)) {}
    CompactPath(const std::string& text) : CompactPath(std::string_view(text)) {}
    explicit CompactPath(std::string_view text);
    CompactPath(const CompactPath& other) noexcept : text_(other.text_) { hold(); }
    CompactPath(CompactPath&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
    CompactPath& operator=(const CompactPath& other) noexcept {
        CompactPath copy(other);
        std::swap(text_, copy.text_);
        return *this;
    }
    CompactPath& operator=(CompactPath&& other) noexcept {
        std::swap(text_, other.text_);
        return *this;
    }
    ~CompactPath() { release(); }

    operator std::filesystem::path() const { return path(); }
    std::filesystem::path path() const { return path_from_utf8(native()); }
    std::string_view native() const { return text_ ? std::string_view(text_->bytes, text_->size) : std::string_view(); }
    const char* c_str() const { return text_ ? text_->bytes : ""; }
    std::string string() const { return std::string(native()); }
    bool empty() const { return text_ == nullptr; }

    std::filesystem::path parent_path() const { return path().parent_path(); }
    bool has_parent_path() const { return path().has_parent_path(); }
    std::filesystem::path filename() const { return path().filename(); }
    std::filesystem::path extension() const { return path().extension(); }
    std::filesystem::path lexically_relative(const std::filesystem::path& base) const {
        return path().lexically_relative(base);
    }

    // As paths compare: component by component.
    friend bool operator==(const CompactPath& a, const CompactPath& b) {
        return a.text_ == b.text_ || a.native() == b.native() || a.path() == b.path();
    }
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
    // The bytes follow the header in the same allocation, NUL-terminated.
    struct Text {
        std::atomic<std::uint32_t> holders;
        std::uint32_t size;
        char bytes[1];
    };
    void hold() const noexcept {
        if (text_) text_->holders.fetch_add(1, std::memory_order_relaxed);
    }
    void release() noexcept;

    Text* text_ = nullptr;
};

}  // namespace reelwarden::base
