/*
 * Picks pictures to drop by age until enough bytes are freed; it returns ids and frees nothing
 * itself.
 */
#include "browser_window/image_trim.h"

#include <algorithm>

namespace reelwarden::browser_window {

std::vector<std::size_t> choose_evictions(std::vector<TrimCandidate> candidates, std::uint64_t used,
                                          std::uint64_t budget) {
    std::vector<std::size_t> chosen;
    if (used <= budget) return chosen;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const TrimCandidate& a, const TrimCandidate& b) { return a.stamp < b.stamp; });
    std::uint64_t excess = used - budget;
    for (const TrimCandidate& candidate : candidates) {
        if (excess == 0) break;
        chosen.push_back(candidate.id);
        // The subtraction stops at 0, as an unsigned excess would wrap. With 30 bytes over,
        // candidates of 20 and 25 leave 10, then 0, and both go.
        excess -= std::min(excess, candidate.bytes);
    }
    return chosen;
}

}  // namespace reelwarden::browser_window
