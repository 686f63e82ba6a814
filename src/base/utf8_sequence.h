#pragma once
// Walking bytes that may hold UTF-8 one sequence at a time.
#include <cstddef>
#include <string_view>

namespace reelwarden::base::text {
// The length of the valid UTF-8 sequence that begins at `at`, or 0 where none does.
std::size_t utf8_sequence_length(std::string_view bytes, std::size_t at);
}
