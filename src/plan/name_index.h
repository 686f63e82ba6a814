#pragma once
// Lower-cased names of one folder, found by hash under what comes before their first dot, so that both "is
// this name in use" and "is this base in use with any extension" are one look however many names the folder
// holds (a card of one camera's rolled-over folders puts its tens of thousands of copies in one folder).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reelwarden::plan {

class NameIndex {
public:
    void insert(std::string_view name);
    bool contains(std::string_view name) const;
    // True when `base` is a name, or some name begins with `base` and '.'.
    bool holds_base(std::string_view base) const;

private:
    // One name, its bytes in `text_`. The names of one head are chained, the latest first. Held in a few
    // vectors rather than a node each: a plan claims a name for nearly every file, and what it leaves when
    // planning ends is then a few large blocks that go back whole, not holes between the paths it keeps.
    struct Name {
        std::uint32_t at = 0;
        std::uint32_t head_size = 0;  // the part before the first dot
        std::uint32_t size = 0;
        std::uint32_t next = 0;  // the earlier name of the same head, plus one; 0 for none
    };
    static constexpr std::uint64_t empty_slot = 0;

    std::string_view head_of(const Name& name) const { return {text_.data() + name.at, name.head_size}; }
    std::string_view rest_of(const Name& name) const {
        return {text_.data() + name.at + name.head_size, name.size - name.head_size};
    }
    // The slot of `head`: the one that holds it, else the empty one where it would go.
    std::size_t slot_of(std::string_view head, std::size_t hash) const;
    // The latest name of `head` plus one, or 0 when none has it.
    std::uint32_t latest_of(std::string_view head) const;
    void grow();

    std::string text_;
    std::vector<Name> names_;
    // Open addressing over the heads, a power of two long and at most half full: the hash's upper half above
    // the latest name of the head plus one; empty_slot where no head is.
    std::vector<std::uint64_t> slots_;
    std::size_t heads_ = 0;
};

}  // namespace reelwarden::plan
