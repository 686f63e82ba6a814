#pragma once
// Which decoded pictures leave memory when the thumbnails and previews together pass the budget.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace reelwarden::browser_window {

// An unprotected picture that may go: its last use, its size (width × height × 4) and the caller's id.
struct TrimCandidate {
    std::uint64_t stamp = 0;
    std::uint64_t bytes = 0;
    std::size_t id = 0;
};

// The ids to drop, least recently used first (a stable order on equal stamps), until what is `used`
// fits the budget or the candidates run out.
std::vector<std::size_t> choose_evictions(std::vector<TrimCandidate> candidates, std::uint64_t used,
                                          std::uint64_t budget);

}  // namespace reelwarden::browser_window
