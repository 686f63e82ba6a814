#pragma once
// The ints the windows use for the values of an enum (a choice's index, a row's kind). One table gives
// both directions, so the two cannot drift apart; the core keeps the enum.
#include <array>
#include <cstddef>
#include <optional>

namespace reelwarden::base {

template <typename Value, std::size_t N>
class IndexTable {
public:
    template <typename... Values>
    constexpr explicit IndexTable(Values... values) : values_{values...} {}

    // -1 for a value the table leaves out.
    constexpr int index_of(const Value& value) const {
        for (std::size_t i = 0; i < N; ++i)
            if (values_[i] == value) return static_cast<int>(i);
        return -1;
    }
    // None for an index outside the table.
    constexpr std::optional<Value> at(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= N) return std::nullopt;
        return values_[static_cast<std::size_t>(index)];
    }

private:
    std::array<Value, N> values_;
};

template <typename Value, typename... Rest>
IndexTable(Value, Rest...) -> IndexTable<Value, 1 + sizeof...(Rest)>;

}  // namespace reelwarden::base
