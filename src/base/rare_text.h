#pragma once
// A text that most values leave empty (why a file failed), held as one pointer: an empty one costs 8 bytes
// where a string costs 32, which counts in a summary that has a row for every file on every destination.
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace reelwarden::base {

class RareText {
public:
    RareText() = default;
    RareText(std::string_view text) : text_(text.empty() ? nullptr : std::make_unique<const std::string>(text)) {}
    RareText(const std::string& text) : RareText(std::string_view(text)) {}
    RareText(const char* text) : RareText(std::string_view(text)) {}
    RareText(const RareText& other) : RareText(other.view()) {}
    RareText(RareText&&) noexcept = default;
    RareText& operator=(const RareText& other) {
        if (this != &other) *this = RareText(other);
        return *this;
    }
    RareText& operator=(RareText&&) noexcept = default;

    std::string_view view() const { return text_ ? std::string_view(*text_) : std::string_view(); }
    std::string string() const { return std::string(view()); }
    bool empty() const { return text_ == nullptr; }

    friend bool operator==(const RareText& a, const RareText& b) { return a.view() == b.view(); }
    friend std::ostream& operator<<(std::ostream& out, const RareText& text) { return out << text.view(); }

private:
    std::unique_ptr<const std::string> text_;
};

}  // namespace reelwarden::base
